#pragma once

#include "platform/vbrt/VbError.h"

#include <QList>
#include <QString>

#include <functional>
#include <utility>

// The one way the suite reports an unexpected run-time failure: a critical box titled with the
// deliverable's name reading the number, the step and place, and the text. Every procedure with
// a handler uses common::Procedure below; nothing else reports.
namespace common {

enum class Deliverable {
    OVPro,
    OVRptFct,
    OVMemDB,
    PatronStore,
    OVLivUPD,
    OVReports,
    OVDBLib,
    OVLogImp,
    OVLogView,
    Ovan21,
    OVPrint,
    OVCalc,
    OVLogon,
    Ovan14,
    GuardLink,
    PatronAccnt,
    OVPos,
    DbGate,
};

// The title of a deliverable's boxes, error reports and messages alike ("" for OVLivUPD, which
// shows no error box).
QString errorTitle(Deliverable deliverable);

// Reports the error: number, CR LF, step "/" place, CR LF, text (or the current error's
// description when text is empty).
//  - every deliverable but two resets the screen pointer and shows a critical OK box;
//  - OVMemDB leaves the pointer alone;
//  - OVLivUPD shows nothing: it appends the report as one quoted record to "ovluelog.dat" in
//    the program folder and ends the program.
void HandleError(
    Deliverable deliverable, int number, const QString &place, const QString &step, const QString &text = {});

// The three-line report text.
QString errorReportText(int number, const QString &place, const QString &step, const QString &text);

// How OVLivUPD's reporter ends the program (default: quits the application's event loop).
// Tests replace it.
void setProgramEnd(std::function<void()> end);

// Collects the reports of one stretch of work instead of showing each: while a collector lives,
// every report of its deliverable is kept (number, place, step, text) and reaches no box, so
// work that meets the same failure thousands of times (the lines of one log import) reports
// once, in its own words, when it is done. Collectors nest like scopes; the innermost one of a
// deliverable takes the report; the pointer is left as the work has it.
//
//     common::ReportCollector lineReports(common::Deliverable::OVLogImp);
//     file.ProcessLine(record, lineNumber);
//     if (!lineReports.reports().isEmpty()) ...
class ReportCollector
{
public:
    struct Report
    {
        int number = 0;
        QString place;
        QString step;
        // The given text, or the error's description when none was given.
        QString text;
    };

    explicit ReportCollector(Deliverable deliverable);
    ~ReportCollector();
    ReportCollector(const ReportCollector &) = delete;
    ReportCollector &operator=(const ReportCollector &) = delete;

    Deliverable deliverable() const { return m_deliverable; }
    const QList<Report> &reports() const { return m_reports; }
    void take(Report report) { m_reports.append(std::move(report)); }
    // The innermost collector of the deliverable's reports alive; null when none is.
    static ReportCollector *active(Deliverable deliverable);

private:
    Deliverable m_deliverable;
    QList<Report> m_reports;
};

// Where a procedure reports from, the one way a report's place text is made: written out whole
// ("clsMain:Get_Hooks"), or a label and the procedure's name joined by ":" ("clsMainLogons" +
// "DoLogon"), or by another separator with a text after it where a module always wrote its
// places so ("frmSearchSelect." + "Form_Load" + " "). Nothing is built until an error is
// reported, so a procedure that succeeds pays for no text; the names passed as const char *
// must be string literals.
class Place
{
public:
    Place(QString whole)
        : m_label(std::move(whole))
    { }
    Place(const char *label, const char *procedure)
        : m_labelLiteral(label)
        , m_procedure(procedure)
    { }
    Place(QString label, const char *procedure)
        : m_label(std::move(label))
        , m_procedure(procedure)
    { }
    Place(const char *label, const char *separator, const char *procedure, const char *after)
        : m_labelLiteral(label)
        , m_procedure(procedure)
        , m_separator(separator)
        , m_after(after)
    { }

    QString text() const
    {
        QString label = m_labelLiteral ? QString::fromLatin1(m_labelLiteral) : m_label;
        if (!m_procedure)
            return label;
        return label + QLatin1String(m_separator) + QLatin1String(m_procedure) + QLatin1String(m_after);
    }

private:
    QString m_label;
    const char *m_labelLiteral = nullptr;
    const char *m_procedure = nullptr;
    const char *m_separator = ":";
    const char *m_after = "";
};

// The handler convention of every procedure:
//
//     bool clsSignOn::mbSet_DBConnection(...)
//     {
//         common::Procedure proc(common::Deliverable::DbGate, QStringLiteral("clsSignOn:mbSet_DBConnection"));
//         bool result = false;
//         proc.run([&] {
//             proc.step("01");
//             ...
//             result = true;
//         });
//         return result;
//     }
//
// The step marker starts at "00". On a VbError (or any other exception) inside the body, Err()
// is set to it and, unless the optional handler deals with the number itself (returns true),
// HandleError is called with the number, the place and the step. The result keeps whatever
// value it had when the failure struck; nothing reaches the caller.
//
// The charge engine runs procedures in its inner loops: on the way through, a procedure only
// keeps pointers (step markers are string literals) and the place as given; texts are made
// when an error is reported.
class Procedure
{
public:
    Procedure(Deliverable deliverable, Place place)
        : m_deliverable(deliverable)
        , m_place(std::move(place))
    { }

    // marker: a string literal.
    void step(const char *marker)
    {
        m_stepMarker = marker;
        m_stepIsText = false;
    }
    void step(const QString &marker)
    {
        m_stepText = marker;
        m_stepIsText = true;
    }
    QString currentStep() const { return m_stepIsText ? m_stepText : QString::fromLatin1(m_stepMarker); }
    const Place &place() const { return m_place; }
    Deliverable deliverable() const { return m_deliverable; }

    // Reports through the deliverable's reporter at the current step (for handlers that add
    // their own text).
    void report(int number, const QString &text = {}) const
    {
        HandleError(m_deliverable, number, m_place.text(), currentStep(), text);
    }

    // True when the body ran to its end.
    template <typename Body> bool run(Body &&body)
    {
        return run(std::forward<Body>(body), [](const vbrt::VbError &) { return false; });
    }

    // onError(const vbrt::VbError&) -> bool: true when it dealt with the error itself.
    template <typename Body, typename OnError> bool run(Body &&body, OnError &&onError)
    {
        try {
            body();
            return true;
        } catch (const vbrt::VbError &e) {
            take(e, onError);
        } catch (const std::exception &e) {
            take(vbrt::VbError(vbrt::errnum::InternalError, QString::fromLocal8Bit(e.what())), onError);
        }
        return false;
    }

private:
    template <typename OnError> void take(const vbrt::VbError &e, OnError &onError)
    {
        vbrt::Err().Number = e.number();
        vbrt::Err().Description = e.description();
        if (!onError(e))
            report(e.number());
    }

    Deliverable m_deliverable;
    Place m_place;
    const char *m_stepMarker = "00";
    QString m_stepText;
    bool m_stepIsText = false;
};

// The procedures of one module (a class, form or code module): the deliverable whose reporter
// they use, the label their places begin with, and the title of the deliverable's boxes. A
// source file names its module once and makes each procedure from it:
//
//     const common::Module kModule(common::Deliverable::OVPro, "clsOV_Main");
//     ...
//     auto proc = kModule.procedure("mbLoadCalcEngine");      // reports from "clsOV_Main:mbLoadCalcEngine"
//     platform::MsgBox(text, platform::vb::Exclamation, kModule.title());
//
// Modules that always wrote their places another way say so once: `Module(d, "frmSearchSelect",
// ".", " ")` joins with "." and ends each place with a blank; a module without a label gives
// each procedure its place whole.
class Module
{
public:
    constexpr Module(Deliverable deliverable, const char *label, const char *separator = ":", const char *after = "")
        : m_deliverable(deliverable)
        , m_label(label)
        , m_separator(separator)
        , m_after(after)
    { }

    // name: a string literal.
    Procedure procedure(const char *name) const
    {
        if (!m_label)
            return Procedure(m_deliverable, Place(name, nullptr));
        return Procedure(m_deliverable, Place(m_label, m_separator, name, m_after));
    }
    Deliverable deliverable() const { return m_deliverable; }
    // The title of the deliverable's message boxes.
    QString title() const { return errorTitle(m_deliverable); }

private:
    Deliverable m_deliverable;
    const char *m_label;
    const char *m_separator;
    const char *m_after;
};

// For procedures whose errors are ignored ("errors are ignored"): runs the body and swallows
// any run-time error. True when the body ran to its end.
template <typename Body> bool ignoringErrors(Body &&body)
{
    try {
        body();
        return true;
    } catch (const vbrt::VbError &e) {
        vbrt::Err().Number = e.number();
        vbrt::Err().Description = e.description();
    } catch (const std::exception &) { }
    return false;
}

} // namespace common

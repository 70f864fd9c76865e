#include "ovpro/core/BookFaults.h"

#include "common/modErrorHandling.h"
#include "ovpro/core/clsOV_Log.h"
#include "platform/Context.h"
#include "platform/Services.h"
#include "platform/files/FileAttributes.h"
#include "platform/files/FileFaults.h"
#include "platform/files/FileStatements.h"
#include "platform/vbrt/FormatCurrency.h"
#include "platform/vbrt/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>

#include <algorithm>

#include <vector>

namespace ovpro {
namespace {

const common::Module kModule(common::Deliverable::OVPro, "BookFaults");

// The run's collectors, innermost last, and the copies' files already told of.
struct BookFaultState
{
    std::vector<BookFaults *> open;
    QSet<QString> copiesTold;
};

BookFaultState &state()
{
    return platform::Context::current().shared<BookFaultState>();
}

// A day's log, its copy or the shift log that could not take the End Total of a day's close.
bool lacksEndTotal(const BookFault &fault)
{
    return fault.step == BookStep::Close && !fault.keepsLine && fault.sale.isEmpty()
        && fault.file != BookFile::RecoveryFile;
}

// What a file that cannot be written costs, for the box that tells of it.
QString consequence(const BookFault &fault)
{
    if (!fault.sale.isEmpty())
        return QStringLiteral("The auto-recovery file keeps each sale a file lacks: the next start that can write the "
                              "file writes it there.");
    switch (fault.file) {
    case BookFile::DayLog:
    case BookFile::ShiftLog:
        return QStringLiteral("A session saved while it cannot be written is not booked: its PC stays in use.");
    case BookFile::Copy:
        return QStringLiteral("The daily log goes on without its copy.");
    case BookFile::RecoveryFile:
        return QStringLiteral("The sessions in use cannot be restored after a crash until it is written again.");
    }
    return {};
}

} // namespace

QString WriteFaultReason(const QString &sPath, int nError)
{
    // A file marked read-only is refused before anything is written to it, as on Windows.
    bool marked = false;
    if (nError == vbrt::errnum::PathFileAccessError && QFileInfo(sPath).isFile())
        common::ignoringErrors([&] { marked = (platform::GetAttr(sPath) & platform::vb::ReadOnly) != 0; });
    if (marked)
        return QStringLiteral("it is marked read-only");
    return platform::WriteFaultWords(sPath, nError);
}

QString ReadFaultReason(const QString &sPath, int nError)
{
    const QString standing = platform::StandingInPlace(sPath);
    if (!standing.isEmpty())
        return standing;
    switch (nError) {
    case 57:
        return QStringLiteral("the disk could not read it (a device I/O error)");
    case vbrt::errnum::PathFileAccessError:
        return QStringLiteral("it cannot be opened for reading");
    default:
        return WriteFaultReason(sPath, nError);
    }
}

QString MemberDebitFault(
    const QString &sSign, const QString &sMemberID, vbrt::Currency curAmount, const QString &sReason)
{
    return QStringLiteral("The account of member ") + sMemberID + QStringLiteral(" cannot be debited ") + sSign
        + vbrt::Format(curAmount, QStringLiteral("0.00")) + QStringLiteral(": ") + sReason + QLatin1Char('.');
}

void NoteBookFault(BookFault fault)
{
    auto &open = state().open;
    for (auto it = open.crbegin(); it != open.crend(); ++it) {
        if ((*it)->m_step) {
            fault.step = *(*it)->m_step;
            break;
        }
    }
    if (!open.empty()) {
        open.back()->m_faults.append(std::move(fault));
        return;
    }
    BookFaults alone;
    alone.m_faults.append(std::move(fault));
}

void NoteWriterFault(const clsOV_Log &log, BookFile file)
{
    NoteBookFault({ file, log.LastFaultPath(), WriteFaultReason(log.LastFaultPath(), log.LastFaultError()) });
}

void NoteCutBackFault(BookFile eFile, const QString &sPath, int nError)
{
    BookFault fault { eFile, sPath, WriteFaultReason(sPath, nError) };
    fault.keepsLine = true;
    NoteBookFault(std::move(fault));
}

BookFaults::BookFaults()
{
    state().open.push_back(this);
}

BookFaults::BookFaults(BookStep eStep)
    : BookFaults()
{
    m_step = eStep;
}

BookFaults::~BookFaults()
{
    auto &open = state().open;
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
    const QList<BookFault> untold = m_faults.mid(m_told);
    if (untold.isEmpty())
        return;
    if (!open.empty()) {
        open.back()->m_faults.append(untold);
        return;
    }
    common::ignoringErrors([&] { Tell(); });
}

bool BookFaults::Collecting()
{
    return !state().open.empty();
}

QStringList BookFaults::TakeLines()
{
    auto &copiesTold = state().copiesTold;
    // One line a file, its reasons the first ones met, with every sale it lacks.
    QStringList paths;
    QMap<QString, QString> reasons;
    QMap<QString, QString> cutReasons;
    QMap<QString, QStringList> sales;
    QSet<QString> endTotals;
    for (qsizetype i = m_told; i < m_faults.size(); ++i) {
        const BookFault &fault = m_faults.at(i);
        // A sale a file lacks is told whenever a start cannot give it to the file, and a file
        // that keeps a line it could not be cut back from whenever it does: the next Save counts
        // on it.
        if (fault.file == BookFile::Copy && fault.sale.isEmpty() && !fault.keepsLine && copiesTold.contains(fault.path))
            continue;
        if (!paths.contains(fault.path))
            paths << fault.path;
        QMap<QString, QString> &told = fault.keepsLine ? cutReasons : reasons;
        if (!told.contains(fault.path))
            told.insert(fault.path, fault.reason);
        if (!fault.sale.isEmpty() && !sales[fault.path].contains(fault.sale))
            sales[fault.path] << fault.sale;
        if (lacksEndTotal(fault))
            endTotals.insert(fault.path);
        if (fault.file == BookFile::Copy && !fault.keepsLine)
            copiesTold.insert(fault.path);
    }
    QStringList lines;
    for (const QString &path : std::as_const(paths)) {
        QString line = QDir::toNativeSeparators(path);
        if (reasons.contains(path))
            line += QStringLiteral(" cannot be written: ") + reasons.value(path) + QLatin1Char('.');
        if (cutReasons.contains(path)) {
            line += (reasons.contains(path) ? QStringLiteral(" It") : QString())
                + QStringLiteral(" cannot be cut back to where it stood before the line: ") + cutReasons.value(path)
                + QStringLiteral(". It keeps the line, and the next Save adds to it only what it lacks.");
        }
        for (const QString &sale : sales.value(path))
            line += QStringLiteral(" It lacks the sale \"") + sale + QStringLiteral("\".");
        if (endTotals.contains(path))
            line += QStringLiteral(" It lacks the End Total.");
        lines << line;
    }
    m_told = m_faults.size();
    return lines;
}

void BookFaults::BookedIn(const QString &sPath)
{
    for (qsizetype i = m_told; i < m_faults.size(); ++i) {
        if (m_faults.at(i).file == BookFile::DayLog)
            m_faults[i].cost
                = QStringLiteral("The session is booked in ") + QDir::toNativeSeparators(sPath) + QLatin1Char('.');
    }
}

void BookFaults::Tell()
{
    const QList<BookFault> untold = m_faults.mid(m_told);
    QStringList lines = TakeLines();
    if (lines.isEmpty())
        return;
    // A file that lacks a sale is told with what becomes of that sale: the one the day's log
    // holds is booked.
    QSet<QString> lacking;
    for (const BookFault &fault : untold) {
        if (!fault.sale.isEmpty())
            lacking.insert(fault.path);
    }
    QStringList costs;
    for (const BookFault &fault : untold) {
        // What a file lacks is said on its own line.
        if (fault.keepsLine || lacksEndTotal(fault) || (fault.sale.isEmpty() && lacking.contains(fault.path)))
            continue;
        const QString cost = fault.cost.isEmpty() ? consequence(fault) : fault.cost;
        if (!costs.contains(cost))
            costs << cost;
    }
    platform::MsgBox((lines + costs).join(QStringLiteral("\r\n")), platform::vb::Exclamation, kModule.title());
}

} // namespace ovpro

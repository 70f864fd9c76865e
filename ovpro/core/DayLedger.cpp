#include "ovpro/core/DayLedger.h"

#include "common/LoggedMoney.h"
#include "common/modErrorHandling.h"
#include "ovpro/core/clsItemSession.h"
#include "platform/Context.h"
#include "platform/Services.h"
#include "platform/files/RecordReader.h"
#include "platform/files/TextCodec.h"
#include "platform/files/VbFile.h"
#include "platform/vbrt/Convert.h"

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QSet>

#include <algorithm>
#include <optional>

namespace ovpro {
namespace {

// The first stretch read from a file's end; each further one is twice as long, so a day whose
// last "End Total" line lies far back is still found in a few reads.
constexpr qint64 kFirstStretch = 8192;

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// Where the line after the one that begins at `from` begins: past its CR LF, LF or lone CR, as
// Line Input reads them; bytes.size() when it runs to the end.
qsizetype nextLine(const QByteArray &bytes, qsizetype from)
{
    qsizetype end = from;
    while (end < bytes.size() && !isLineEnd(bytes.at(end)))
        ++end;
    if (end < bytes.size() && bytes.at(end) == '\r')
        ++end;
    if (end < bytes.size() && bytes.at(end) == '\n')
        ++end;
    return end;
}

// The record of the line that begins at `from`, its enclosing quotes removed.
QString recordAt(const QByteArray &bytes, qsizetype from)
{
    qsizetype end = from;
    while (end < bytes.size() && !isLineEnd(bytes.at(end)))
        ++end;
    return platform::RecordReader::unquoteLine(platform::decodeText(bytes.mid(from, end - from)));
}

// The number of lines of the file before that offset, where a line begins.
qint64 linesBefore(platform::VbFile &file, qint64 offset)
{
    const QByteArray head = file.getBytes(0, offset);
    qint64 lines = 0;
    for (qsizetype pos = 0; pos < head.size(); pos = nextLine(head, pos))
        ++lines;
    return lines;
}

// The session line parser reports an amount of the line beyond the currency's range as an
// overflow of its own.
bool isAmountBeyondRange(const common::ReportCollector::Report &report)
{
    return report.number == vbrt::errnum::Overflow && report.place.startsWith(QLatin1String("clsItemSession:"));
}

// The End Total lines of no money told, by file and line: a piece of the console's run.
struct ToldEndTotals
{
    QSet<QString> lines;
};

// The open part of a daily log file: its bytes from `from` on, in which the lines after its last
// "End Total" line that is money begin at `openFrom`.
struct OpenPart
{
    QByteArray tail;
    qint64 from = 0;
    qsizetype openFrom = 0;
    bool endTotalSeen = false;
};

// Reads the file from its end back to its last "End Total" line that is money, a stretch at a
// time; none for a file that is not there (nor its folder). Only a file is read: a folder, a
// pipe or a link to a share that is gone in a day's place is a day that cannot be read now, not
// one without takings (and a pipe would hold the start).
std::optional<OpenPart> readOpenPart(platform::VbFile &file, const QString &sPath)
{
    try {
        file.openForBinary(sPath);
    } catch (const vbrt::VbError &e) {
        if (e.number() == vbrt::errnum::FileNotFound || e.number() == vbrt::errnum::PathNotFound)
            return std::nullopt;
        throw;
    }
    const qint64 size = file.LOF();

    // `part.tail` holds the file from `part.from` on, and its open lines begin at `openFrom`. The
    // lines that begin at `checked` or after have been looked at.
    OpenPart part;
    part.from = size;
    qint64 checked = size;
    qint64 stretch = kFirstStretch;
    qsizetype openFrom = -1;
    do {
        const qint64 start = std::max<qint64>(0, part.from - stretch);
        part.tail.prepend(file.getBytes(start, part.from - start));
        part.from = start;
        stretch *= 2;
        // The first line read may have begun before the stretch: it counts once the file's start
        // is read.
        const qsizetype whole = part.from == 0 ? 0 : nextLine(part.tail, 0);
        QList<qsizetype> starts;
        for (qsizetype pos = whole; pos < part.tail.size() && part.from + pos < checked; pos = nextLine(part.tail, pos))
            starts.append(pos);
        for (auto line = starts.crbegin(); line != starts.crend() && openFrom < 0; ++line) {
            if (common::IsEndTotalOfMoney(recordAt(part.tail, *line)))
                openFrom = nextLine(part.tail, *line);
        }
        checked = part.from + whole;
        if (openFrom >= 0)
            part.endTotalSeen = true;
        else if (part.from == 0)
            openFrom = 0;
    } while (openFrom < 0);
    part.openFrom = openFrom;
    return part;
}

// The End Total lines among the open ones: each is no money, since the open lines follow the last
// that is.
QStringList endTotalsOfNoMoney(const OpenPart &part)
{
    QStringList lines;
    for (qsizetype pos = part.openFrom; pos < part.tail.size(); pos = nextLine(part.tail, pos)) {
        if (const QString record = recordAt(part.tail, pos); common::IsEndTotalLine(record))
            lines << record;
    }
    return lines;
}

} // namespace

TakingsBeyondRange::TakingsBeyondRange(const QString &sPath, qint64 nLine)
    : vbrt::VbError(vbrt::errnum::Overflow,
        QStringLiteral("%1, line %2: the amount is beyond the largest amount").arg(sPath).arg(nLine))
{ }

OpenTakings TakingsAfterLastEndTotal(const QString &sPath)
{
    OpenTakings open;
    platform::VbFile file;
    const std::optional<OpenPart> part = readOpenPart(file, sPath);
    if (!part)
        return open;
    open.endTotalSeen = part->endTotalSeen;
    open.endTotalsOfNoMoney = endTotalsOfNoMoney(*part);
    const QByteArray &tail = part->tail;
    for (qsizetype pos = part->openFrom; pos < tail.size(); pos = nextLine(tail, pos)) {
        const QString record = recordAt(tail, pos);
        if (!common::IsSessionLine(record))
            continue;
        clsItemSession session;
        bool isSession = false;
        QList<common::ReportCollector::Report> reports;
        {
            common::ReportCollector lineReports(common::Deliverable::OVPro);
            isSession = session.SetUp(record);
            reports = lineReports.reports();
        }
        // An amount beyond the range is the ledger's to tell, with the file and the line; what
        // else the parser met is reported as it would have been.
        bool beyondRange = false;
        for (const auto &report : std::as_const(reports)) {
            if (isAmountBeyondRange(report))
                beyondRange = true;
            else
                common::HandleError(common::Deliverable::OVPro, report.number, report.place, report.step, report.text);
        }
        if (!beyondRange && isSession) {
            try {
                open.amount += session.Total();
                ++open.sessions;
            } catch (const vbrt::VbError &) {
                beyondRange = true;
            }
        }
        if (beyondRange)
            throw TakingsBeyondRange(sPath, linesBefore(file, part->from + pos) + 1);
    }
    return open;
}

QString EndTotalOfNoMoneyWords(const QString &sLine)
{
    constexpr qsizetype kShownLength = 60;
    return QStringLiteral("its line \"")
        + (sLine.size() > kShownLength ? sLine.left(kShownLength) + QStringLiteral("...") : sLine)
        + QStringLiteral("\" is no amount of money");
}

QString UntoldEndTotalsOfNoMoney(const QString &sPath, const QStringList &lines)
{
    QSet<QString> &told = platform::Context::current().shared<ToldEndTotals>().lines;
    QStringList words;
    for (const QString &line : lines) {
        const QString key = sPath + QLatin1Char('\n') + line;
        if (told.contains(key))
            continue;
        told.insert(key);
        words << EndTotalOfNoMoneyWords(line);
    }
    if (words.isEmpty())
        return {};
    return QDir::toNativeSeparators(sPath) + QStringLiteral(" is damaged: ") + words.join(QStringLiteral("; "))
        + QStringLiteral(".\r\nSuch a line stays where it is and closes no takings: the next End Total counts the "
                         "sales before it.");
}

void TellEndTotalsOfNoMoney(const QStringList &paths)
{
    QStringList told;
    for (const QString &path : paths) {
        QStringList lines;
        platform::VbFile file;
        common::ignoringErrors([&] {
            if (const std::optional<OpenPart> part = readOpenPart(file, path))
                lines = endTotalsOfNoMoney(*part);
        });
        if (const QString words = UntoldEndTotalsOfNoMoney(path, lines); !words.isEmpty())
            told << words;
    }
    if (!told.isEmpty())
        platform::MsgBox(told.join(QStringLiteral("\r\n")), platform::vb::Exclamation,
            common::errorTitle(common::Deliverable::OVPro));
}

QString EndTotalLine(const OpenTakings &takings, const QString &sRunningTotal)
{
    QString amount;
    if (takings.sessions > 0)
        amount = vbrt::CStr(takings.amount);
    else
        amount = vbrt::Val(sRunningTotal) == 0 ? sRunningTotal : QStringLiteral("0");
    return QStringLiteral("End Total ") + amount;
}

QDate DayOfLogFile(const QString &sName)
{
    if (sName.size() != 14 || !sName.endsWith(QLatin1String(".txt")))
        return {};
    return QDate::fromString(sName.left(10), QStringLiteral("dd-MM-yyyy"));
}

} // namespace ovpro

/*
 * Checks the time, money, key-code and path helpers of common against tables of inputs and
 * expected results. Many slots build a testsupport::TestEnvironment, whose recording message box
 * and pointer let a case assert that no box appeared, which title and text a reported error
 * carried, or which pointer states were set. Error cases queue the box's answer with expect()
 * before the call. init() resets the time separator before every slot, and several slots call
 * InitTimeSeparator again after building their environment. File tests create real files inside a
 * QTemporaryDir, which removes them afterwards.
 */
#include "common/ovComFuncs.h"

#include "platform/Services.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/xattr.h>

using common::Deliverable;

namespace {

// Opening a file for writing creates it empty; the result tells whether the open worked, and the
// file closes when it goes out of scope.
bool touch(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

} // namespace

class TestComFuncs : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every slot, so a separator set by one slot, such as the "." in
    // minutesToTimeString, never reaches the next.
    void init() { common::InitTimeSeparator(); }

    void minutesToTimeString_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("colon");
        QTest::addColumn<QString>("unpadded");
        // Columns: the text under the shared separator, the always-colon text, and the unpadded
        // text with no leading zero on the minutes. 125 minutes is 2 h 5 min, giving "2:05" and
        // "2:5"; hours are not capped, so 3000 gives "50:00".
        QTest::newRow("two hours five") << 125 << "2:05"
                                        << "2:05"
                                        << "2:5";
        QTest::newRow("minutes only") << 5 << "0:05"
                                      << "0:05"
                                      << "0:5";
        QTest::newRow("59") << 59 << "0:59"
                            << "0:59"
                            << "0:59";
        QTest::newRow("60") << 60 << "1:00"
                            << "1:00"
                            << "1:0";
        QTest::newRow("whole day") << 1440 << "24:00"
                                   << "24:00"
                                   << "24:0";
        QTest::newRow("beyond a day") << 3000 << "50:00"
                                      << "50:00"
                                      << "50:0";
        QTest::newRow("zero") << 0 << "0:00"
                              << "0:00"
                              << "0:0";
    }

    void minutesToTimeString()
    {
        QFETCH(int, minutes);
        QFETCH(QString, text);
        QFETCH(QString, colon);
        QFETCH(QString, unpadded);
        QCOMPARE(common::MinutesToTimeString(minutes), text);
        // The other copies do not follow the shared separator.
        common::setTimeSeparator(QStringLiteral("."));
        QCOMPARE(common::MinutesToTimeStringColon(minutes), colon);
        QCOMPARE(common::MinutesToTimeStringUnpadded(minutes), unpadded);
        QCOMPARE(common::MinutesToTimeString(minutes), QString(text).replace(':', '.'));
    }

    void formatMyTime_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        // A seconds count of 0 or more wins and gives hh:mm:ss: 3725 s is 1 h 2 min 5 s,
        // "01:02:05". Only with seconds at -1 do the minutes give hh:mm. Both at -1 give an empty
        // string, and hours widen past two digits rather than wrap.
        QTest::newRow("seconds") << 3725 << 0 << "01:02:05";
        QTest::newRow("under a minute") << 59 << 0 << "00:00:59";
        QTest::newRow("zero seconds wins over minutes") << 0 << 90 << "00:00:00";
        QTest::newRow("100 hours of seconds") << 360000 << 0 << "100:00:00";
        QTest::newRow("minutes") << -1 << 90 << "01:30";
        QTest::newRow("59 minutes") << -1 << 59 << "00:59";
        QTest::newRow("whole day") << -1 << 1440 << "24:00";
        QTest::newRow("100 hours") << -1 << 6000 << "100:00";
        QTest::newRow("neither") << -1 << -1 << "";
    }

    void formatMyTime()
    {
        QFETCH(int, seconds);
        QFETCH(int, minutes);
        QFETCH(QString, text);
        QCOMPARE(common::FormatMyTime(seconds, minutes), text);
    }

    void twoDigits_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        // Pads to at least two digits and never truncates: 123 stays "123".
        QTest::newRow("0") << 0 << "00";
        QTest::newRow("9") << 9 << "09";
        QTest::newRow("10") << 10 << "10";
        QTest::newRow("123") << 123 << "123";
    }

    void twoDigits()
    {
        QFETCH(int, number);
        QFETCH(QString, text);
        QCOMPARE(common::TwoDigits(number), text);
    }

    void getMinutesFromTime_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("minutes");
        // Each part counts only its leading number, and the hours may hold a fraction: "1.5:00" is
        // 1.5 × 60 = 90 and "1h:05m" is 65. Fractional minutes round half to even, so 30.5 gives
        // 30 and 31.5 gives 32. Anything after the minutes is ignored, and an empty string gives
        // 0.
        QTest::newRow("2:05") << "2:05" << 125;
        QTest::newRow("24:00") << "24:00" << 1440;
        QTest::newRow("seconds ignored") << "1:30:45" << 90;
        QTest::newRow("minutes over 59") << "0:90" << 90;
        QTest::newRow("no minutes") << "1:" << 60;
        QTest::newRow("leading numbers only") << "1h:05m" << 65;
        QTest::newRow("fraction of an hour") << "1.5:00" << 90;
        QTest::newRow("half rounds to even, down") << "0:30.5" << 30;
        QTest::newRow("half rounds to even, up") << "0:31.5" << 32;
        QTest::newRow("empty") << "" << 0;
    }

    void getMinutesFromTime()
    {
        QFETCH(QString, time);
        QFETCH(int, minutes);
        testsupport::TestEnvironment env;
        common::InitTimeSeparator();
        QCOMPARE(common::GetMinutesFromTime(time), minutes);
        // None of these inputs, the empty one included, may open an error box.
        QCOMPARE(env.messageBox.calls.size(), 0);
    }

    // Before anything set the separator, a time written has one as a time read does, and the
    // two agree afterwards.
    void aTimeWithNoSeparatorSetYetHasOne_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("result");
        QTest::newRow("FormatMyTime writes minutes") << "FormatMyTime"
                                                     << "30"
                                                     << "00:30";
        QTest::newRow("FormatMyTime writes seconds") << "FormatMyTime seconds"
                                                     << "3725"
                                                     << "01:02:05";
        QTest::newRow("MinutesToTimeString writes") << "MinutesToTimeString"
                                                    << "125"
                                                    << "2:05";
        QTest::newRow("FormatTimeEntry writes what was typed") << "FormatTimeEntry"
                                                               << "9:5"
                                                               << "09:05";
        QTest::newRow("GetMinutesFromTime reads") << "GetMinutesFromTime"
                                                  << "2:05"
                                                  << "125";
    }

    void aTimeWithNoSeparatorSetYetHasOne()
    {
        QFETCH(QString, procedure);
        QFETCH(QString, given);
        testsupport::TestEnvironment env;
        // The freshly built environment is expected to leave no separator set. Each helper must
        // set ":" on first use, which the check after the call confirms, whether it writes a time
        // or reads one.
        QCOMPARE(common::TimeSeparator(), QString());
        QString result;
        // The procedure column picks which helper is called; the last branch covers the reading
        // case.
        if (procedure == QLatin1String("FormatMyTime"))
            result = common::FormatMyTime(-1, given.toInt());
        else if (procedure == QLatin1String("FormatMyTime seconds"))
            result = common::FormatMyTime(given.toInt(), -1);
        else if (procedure == QLatin1String("MinutesToTimeString"))
            result = common::MinutesToTimeString(given.toInt());
        else if (procedure == QLatin1String("FormatTimeEntry"))
            result = common::FormatTimeEntry(given);
        else
            result = QString::number(common::GetMinutesFromTime(given));
        QTEST(result, "result");
        QCOMPARE(common::TimeSeparator(), QStringLiteral(":"));
        QCOMPARE(env.messageBox.calls.size(), 0);
    }

    void aTimeWithoutSeparatorIsReportedUnderTheCaller_data()
    {
        QTest::addColumn<Deliverable>("deliverable");
        QTest::addColumn<QString>("title");
        QTest::newRow("console") << Deliverable::OVPro << "Orvane Pro";
        QTest::newRow("charge library") << Deliverable::OVCalc << "OV Calculation Lib.";
    }

    void aTimeWithoutSeparatorIsReportedUnderTheCaller()
    {
        QFETCH(Deliverable, deliverable);
        QFETCH(QString, title);
        testsupport::TestEnvironment env;
        common::InitTimeSeparator();
        // Queues OK as the answer to the single box the failed parse shows.
        env.messageBox.expect(platform::vb::ResultOK);
        // "12" has no separator, so the result is 0 and error 9 is reported under the title of the
        // deliverable passed in. The text is the error number, the place with module and
        // procedure, and the description, joined by CR LF.
        QCOMPARE(common::GetMinutesFromTime(QStringLiteral("12"), deliverable), 0);
        QCOMPARE(env.messageBox.calls.size(), 1);
        QCOMPARE(env.messageBox.last().title, title);
        QCOMPARE(env.messageBox.last().text,
            QStringLiteral("9\r\n01/ovComFuncs:GetMinutesFromTime\r\nSubscript out of range"));
    }

    void formatTimeEntry_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        // FormatTimeEntry always returns HH:MM. Hours clamp to 24:00 (25:10 and 24:30 both give
        // 24:00), minutes over 59 become 00, and seconds are dropped. Letters or blanks give
        // 00:00, and "12:" gives 12:00.
        QTest::newRow("hours only") << "9"
                                    << "09:00";
        QTest::newRow("short minutes") << "9:5"
                                       << "09:05";
        QTest::newRow("minutes over 59 dropped") << "9:75"
                                                 << "09:00";
        QTest::newRow("hours over 24") << "25:10"
                                       << "24:00";
        QTest::newRow("past the day's end") << "24:30"
                                            << "24:00";
        QTest::newRow("day's end stays") << "24:00"
                                         << "24:00";
        QTest::newRow("last minute") << "23:59"
                                     << "23:59";
        QTest::newRow("seconds dropped") << "7:30:15"
                                         << "07:30";
        QTest::newRow("hours only over 24") << "30"
                                            << "24:00";
        QTest::newRow("letters") << "abc"
                                 << "00:00";
        QTest::newRow("empty") << ""
                               << "00:00";
        QTest::newRow("blanks") << "   "
                                << "00:00";
        QTest::newRow("hour with trailing separator") << "12:"
                                                      << "12:00";
    }

    void formatTimeEntry()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        testsupport::TestEnvironment env;
        common::InitTimeSeparator();
        QCOMPARE(common::FormatTimeEntry(typed), text);
        QCOMPARE(env.messageBox.calls.size(), 0);
    }

    void typedTime_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        // TypedTime::read is strict: one or two hour digits, ':' or '.', exactly two minute
        // digits, 0:00 to 23:59 plus 24:00, with only surrounding blanks trimmed. So "9:5", which
        // FormatTimeEntry accepts, is refused here, as are signs, commas, inner blanks and
        // seconds.
        QTest::newRow("12:00 is noon") << "12:00" << true << 720 << "12:00";
        QTest::newRow("12.00 is noon too") << "12.00" << true << 720 << "12:00";
        QTest::newRow("9:05 gets its leading zero") << "9:05" << true << 545 << "09:05";
        QTest::newRow("9.05 likewise") << "9.05" << true << 545 << "09:05";
        QTest::newRow("midnight at the start of the day") << "0:00" << true << 0 << "00:00";
        QTest::newRow("the last minute of the day") << "23:59" << true << 1439 << "23:59";
        QTest::newRow("24:00 is the midnight that ends the day") << "24:00" << true << 1440 << "24:00";
        QTest::newRow("blanks around a time are not part of it") << " 7:30 " << true << 450 << "07:30";
        QTest::newRow("1200 without a separator is refused") << "1200" << false << 0 << "";
        QTest::newRow("-5:00 with a sign is refused") << "-5:00" << false << 0 << "";
        QTest::newRow("+5:00 with a sign is refused") << "+5:00" << false << 0 << "";
        QTest::newRow("99:99 is refused") << "99:99" << false << 0 << "";
        QTest::newRow("letters are refused") << "ab:cd" << false << 0 << "";
        QTest::newRow("minute 60 is refused") << "12:60" << false << 0 << "";
        QTest::newRow("hour 25 is refused") << "25:00" << false << 0 << "";
        QTest::newRow("past 24:00 is refused") << "24:01" << false << 0 << "";
        QTest::newRow("one digit of minutes is refused") << "9:5" << false << 0 << "";
        QTest::newRow("three digits of minutes are refused") << "9:050" << false << 0 << "";
        QTest::newRow("three digits of hours are refused") << "012:00" << false << 0 << "";
        QTest::newRow("seconds are refused") << "12:00:00" << false << 0 << "";
        QTest::newRow("a comma is no separator") << "12,00" << false << 0 << "";
        QTest::newRow("no hours is refused") << ":30" << false << 0 << "";
        QTest::newRow("no minutes is refused") << "12:" << false << 0 << "";
        QTest::newRow("a blank inside is refused") << "1 2:00" << false << 0 << "";
    }

    void typedTime()
    {
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        QFETCH(int, minutes);
        QFETCH(QString, text);
        testsupport::TestEnvironment env;
        // A refused text reports 0 minutes and an empty text. A taken one gives the minutes, for
        // example 9:05 is 545, and HH:MM with a leading zero.
        const common::TypedTime time = common::TypedTime::read(typed);
        QCOMPARE(time.taken(), taken);
        QCOMPARE(time.outcome(), taken ? common::TypedTime::Outcome::Taken : common::TypedTime::Outcome::NotATime);
        QCOMPARE(time.minutes(), minutes);
        QCOMPARE(time.text(), text);
        if (taken) {
            QVERIFY(time.refusal(QStringLiteral("Start time")).isEmpty());
        } else {
            // The refusal names the box and quotes the text as it was typed.
            QCOMPARE(time.refusal(QStringLiteral("Start time")),
                QStringLiteral("Start time: \"") + typed
                    + QStringLiteral("\" is not a time of day. Type hours 0 to 23 and minutes 00 to 59 with \":\" "
                                     "or \".\" between, as in 9:05 or 12.00, or 24:00 for midnight at the day's "
                                     "end."));
        }
        QCOMPARE(env.messageBox.calls.size(), 0);
    }

    void typedTimeEmpty_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("nothing") << "";
        QTest::newRow("only blanks") << "   ";
    }

    void typedTimeEmpty()
    {
        QFETCH(QString, typed);
        const common::TypedTime time = common::TypedTime::read(typed);
        // Empty or blank input has its own Empty outcome and a shorter message, distinct from
        // NotATime, and is still not taken.
        QCOMPARE(time.outcome(), common::TypedTime::Outcome::Empty);
        QVERIFY(!time.taken());
        QCOMPARE(time.refusal(QStringLiteral("End time")), QStringLiteral("End time: a time is needed."));
    }

    void formatMoney_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("text");
        // Groups thousands with commas and always shows two decimals; the digits argument only
        // sets the rounding step. 0.0444 at 3 digits is 0.044, shown as "0.04". 33.33 at 1 digit
        // is 33.3, shown as "33.30". A digits value of 0 or below means 2.
        QTest::newRow("grouped") << 1234.5 << 2 << "1,234.50";
        QTest::newRow("negative") << -1.0 << 2 << "-1.00";
        QTest::newRow("millions") << 1234567.891 << 2 << "1,234,567.89";
        QTest::newRow("digits only steer the rounding") << 0.0444 << 3 << "0.04";
        QTest::newRow("one digit still shows two") << 33.33 << 1 << "33.30";
        QTest::newRow("half goes to even, down") << 2.665 << 2 << "2.66";
        QTest::newRow("half goes to even, up") << 2.675 << 2 << "2.68";
        QTest::newRow("zero digits means two") << 0.125 << 0 << "0.12";
        QTest::newRow("negative digits means two") << 1.005 << -3 << "1.00";
    }

    void formatMoney()
    {
        QFETCH(double, value);
        QFETCH(int, digits);
        QFETCH(QString, text);
        QCOMPARE(common::FormatMoney(value, digits), text);
    }

    // Leaving out the digits argument gives the same result as passing 2.
    void formatMoneyDefaultsToTwoDigits() { QCOMPARE(common::FormatMoney(1234.5), QStringLiteral("1,234.50")); }

    void roundValue_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("digits");
        QTest::addColumn<double>("rounded");
        // Halves go to the even neighbour: 1.125 gives 1.12, 1.375 gives 1.38, 2.5 gives 2, 3.5
        // gives 4 and -2.5 gives -2. Negative digits give 0 without opening a box.
        QTest::newRow("1.125") << 1.125 << 2 << 1.12;
        QTest::newRow("1.375") << 1.375 << 2 << 1.38;
        QTest::newRow("2.5") << 2.5 << 0 << 2.0;
        QTest::newRow("3.5") << 3.5 << 0 << 4.0;
        QTest::newRow("negative half") << -2.5 << 0 << -2.0;
        QTest::newRow("negative digits fail quietly to 0") << 1.5 << -1 << 0.0;
    }

    void roundValue()
    {
        QFETCH(double, value);
        QFETCH(int, digits);
        QFETCH(double, rounded);
        testsupport::TestEnvironment env;
        common::InitTimeSeparator();
        QCOMPARE(common::RoundValue(value, digits), rounded);
        QCOMPARE(env.messageBox.calls.size(), 0);
    }

    void numericKeyFilter_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("after");
        // Backspace (8), code 10 and the digits '0' to '9' pass unchanged. Every other code,
        // Enter, point and minus included, is set to 0.
        QTest::newRow("backspace") << 8 << 8;
        QTest::newRow("code 10") << 10 << 10;
        QTest::newRow("enter") << 13 << 0;
        QTest::newRow("0") << int('0') << int('0');
        QTest::newRow("9") << int('9') << int('9');
        QTest::newRow("point") << int('.') << 0;
        QTest::newRow("minus") << int('-') << 0;
        QTest::newRow("letter") << int('A') << 0;
    }

    void numericKeyFilter()
    {
        QFETCH(int, key);
        QFETCH(int, after);
        // The key code is an int16_t that the filter rewrites in place, so it is read again after
        // the call.
        int16_t code = int16_t(key);
        common::NumericKeyFilter(nullptr, code);
        QCOMPARE(int(code), after);
    }

    void boolToCheckValue()
    {
        // true maps to 1 and false to 0, both as int16_t.
        QCOMPARE(common::BoolToCheckValue(true), int16_t(1));
        QCOMPARE(common::BoolToCheckValue(false), int16_t(0));
    }

    void extractFilePath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        // The folder is everything before the last separator, whichever of '\' and '/' comes
        // later. A trailing separator is simply dropped, and a path with no separator comes back
        // whole.
        QTest::newRow("backslashes") << "C:\\Logs\\a.txt"
                                     << "C:\\Logs";
        QTest::newRow("slashes") << "/var/log/a.txt"
                                 << "/var/log";
        QTest::newRow("mixed, last one counts") << "C:\\a/b.txt"
                                                << "C:\\a";
        QTest::newRow("trailing separator") << "C:\\Logs\\"
                                            << "C:\\Logs";
        QTest::newRow("no separator") << "name.txt"
                                      << "name.txt";
    }

    void extractFilePath()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QCOMPARE(common::ExtractFilePath(path), folder);
    }

    void extractAll_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("drive");
        // The drive is the path's first three characters on any platform: "C:\" for a Windows path
        // and "/va" for "/var/log/x.txt". A trailing separator leaves the file name empty.
        QTest::newRow("windows path") << "C:\\Logs\\12-05-2005.txt"
                                      << "12-05-2005.txt"
                                      << "C:\\Logs"
                                      << "C:\\";
        QTest::newRow("linux path") << "/var/log/x.txt"
                                    << "x.txt"
                                    << "/var/log"
                                    << "/va";
        QTest::newRow("trailing separator") << "C:\\Logs\\"
                                            << ""
                                            << "C:\\Logs"
                                            << "C:\\";
    }

    void extractAll()
    {
        QFETCH(QString, path);
        QFETCH(QString, file);
        QFETCH(QString, folder);
        QFETCH(QString, drive);
        testsupport::TestEnvironment env;
        common::InitTimeSeparator();
        // All three outputs start as "x", so each comparison proves the output was written.
        QString gotFile = "x", gotFolder = "x", gotDrive = "x";
        QVERIFY(common::ExtractAll(path, gotFile, gotFolder, gotDrive));
        QCOMPARE(gotFile, file);
        QCOMPARE(gotFolder, folder);
        QCOMPARE(gotDrive, drive);
        // A successful split shows the hourglass pointer while it works and sets the default
        // pointer afterwards, in that order.
        QCOMPARE(env.pointer.history, QList<int>({ platform::PointerHourglass, platform::PointerDefault }));
    }

    void extractAllOfAnEmptyPathChangesNothing()
    {
        testsupport::TestEnvironment env;
        common::InitTimeSeparator();
        QString file = "f", folder = "d", drive = "v";
        // An empty path returns false, leaves all three outputs untouched and ends on the default
        // pointer.
        QVERIFY(!common::ExtractAll(QString(), file, folder, drive));
        QCOMPARE(file + folder + drive, QStringLiteral("fdv"));
        QCOMPARE(env.pointer.screen(), platform::PointerDefault);
    }

    void extractAllWithoutSeparatorReportsAfterSettingFolderAndDrive_data()
    {
        QTest::addColumn<Deliverable>("deliverable");
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("title");
        QTest::newRow("console") << Deliverable::OVPro << "ovComFuncs"
                                 << "Orvane Pro";
        QTest::newRow("reports program") << Deliverable::OVReports << "modRPTMain"
                                         << "OV Reports";
    }

    void extractAllWithoutSeparatorReportsAfterSettingFolderAndDrive()
    {
        QFETCH(Deliverable, deliverable);
        QFETCH(QString, module);
        QFETCH(QString, title);
        testsupport::TestEnvironment env;
        common::InitTimeSeparator();
        env.messageBox.expect(platform::vb::ResultOK);
        QString file = "f", folder, drive;
        // With no separator, the folder (the whole name) and the drive (its first three
        // characters) are already set when error 5 is reported, while the file keeps its old
        // value. The box's title and module follow the deliverable and module arguments, and the
        // pointer ends on the default.
        QVERIFY(!common::ExtractAll(QStringLiteral("name.txt"), file, folder, drive, deliverable, module));
        QCOMPARE(folder, QStringLiteral("name.txt"));
        QCOMPARE(drive, QStringLiteral("nam"));
        QCOMPARE(file, QStringLiteral("f"));
        QCOMPARE(env.messageBox.last().title, title);
        QCOMPARE(env.messageBox.last().text,
            QStringLiteral("5\r\n04/%1:ExtractAll\r\nInvalid procedure call or argument").arg(module));
        QCOMPARE(env.pointer.screen(), platform::PointerDefault);
    }

    void fileExists_data()
    {
        QTest::addColumn<QString>("path"); // relative to the data folder; "" stays empty
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("attributes");
        QTest::addColumn<bool>("exists");
        // The path and name combine into one path. Names match regardless of case. When the name
        // is blank, the path is taken as the full file path. A folder counts only with attribute
        // 16, a trailing backslash on the folder is accepted, and a read-only file is found with
        // attribute 0.
        QTest::newRow("folder and name") << "Data"
                                         << "arf.dat" << 0 << true;
        QTest::newRow("name in other case") << "Data"
                                            << "ARF.DAT" << 0 << true;
        QTest::newRow("missing name") << "Data"
                                      << "none.dat" << 0 << false;
        QTest::newRow("full path, blank name") << "Data/Arf.dat"
                                               << "  " << 0 << true;
        QTest::newRow("full path, name in other case") << "Data/ARF.DAT"
                                                       << "" << 0 << true;
        QTest::newRow("full path, other file name") << "Data/Arf.dat"
                                                    << "other.dat" << 0 << false;
        QTest::newRow("full path, same file name") << "Data/Arf.dat"
                                                   << "arf.DAT" << 0 << true;
        QTest::newRow("undotted path, blank name") << "Data"
                                                   << "" << 0 << false;
        QTest::newRow("blank path") << ""
                                    << "arf.dat" << 0 << false;
        QTest::newRow("backslash folder") << "Data\\"
                                          << "arf.dat" << 0 << true;
        QTest::newRow("read-only found with 0") << "Data"
                                                << "locked.txt" << 0 << true;
        QTest::newRow("folder not listed with 0") << "Data/Sub.d"
                                                  << "" << 0 << false;
        QTest::newRow("folder listed with 16") << "Data/Sub.d"
                                               << "" << 16 << true;
        QTest::newRow("dotted folder") << "Data/Sub.d"
                                       << "inner.txt" << 0 << true;
    }

    void fileExists()
    {
        QFETCH(QString, path);
        QFETCH(QString, file);
        QFETCH(int, attributes);
        QFETCH(bool, exists);
        // The data folder sits below a dotted folder, as ~/.local/share does.
        QTemporaryDir dir;
        // Every path tested has a dot in an upper folder name, and "Sub.d" adds a dotted folder
        // inside the data folder.
        const QString root = dir.filePath(QStringLiteral(".local"));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/Data/Sub.d")));
        QVERIFY(touch(root + QStringLiteral("/Data/Arf.dat")));
        QVERIFY(touch(root + QStringLiteral("/Data/locked.txt")));
        QVERIFY(touch(root + QStringLiteral("/Data/Sub.d/inner.txt")));
        // Owner-read-only permission makes locked.txt read-only, and it must still be found with
        // attribute 0.
        QFile::setPermissions(root + QStringLiteral("/Data/locked.txt"), QFile::ReadOwner);

        // An empty path stays empty so the blank-path row tests exactly that; other rows are
        // joined under the root.
        const QString full = path.isEmpty() ? path : root + QLatin1Char('/') + path;
        testsupport::TestEnvironment env;
        common::InitTimeSeparator();
        QCOMPARE(common::FileExists(full, file, attributes), exists);
        QCOMPARE(env.messageBox.calls.size(), 0);
    }

    void hiddenFilesNeedTheHiddenBit()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("log.txt"));
        QVERIFY(touch(path));
        // Hidden files are marked by the "user.vb.hidden" extended attribute. The test is skipped
        // where the file system cannot store one.
        if (::setxattr(QFile::encodeName(path).constData(), "user.vb.hidden", "1", 1, 0) != 0)
            QSKIP("this file system keeps no extended attributes");
        // A hidden file is found only when attribute 2 is given; attribute 1 does not admit it,
        // and name case is still ignored.
        QVERIFY(!common::FileExists(path, QString(), 0));
        QVERIFY(common::FileExists(path, QString(), 2));
        QVERIFY(!common::FileExists(dir.path(), QStringLiteral("log.txt"), 1));
        QVERIFY(common::FileExists(dir.path(), QStringLiteral("LOG.TXT"), 2));
    }
};

ORVANE_TEST_GUILESS_MAIN(TestComFuncs)
#include "tst_comfuncs.moc"

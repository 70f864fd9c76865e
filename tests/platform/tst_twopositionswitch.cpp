/*
 * Tests the two-position switch widget through its identifier interface (`dispGet`/`dispSet`) and
 * through real mouse and keyboard input. The checks cover these points: setting properties by
 * identifier emits no `clicked`; refused identifiers raise numbered `VbError`s and leave the lever
 * where it was; an operator click flips the side before `clicked` is heard; a disabled lever
 * ignores input. A last test renders both positions to an image file.
 */
#include "platform/widgets/TwoPositionSwitch.h"

#include "platform/vbrt/VbError.h"
#include "tests/support/TestMain.h"

#include <QSignalSpy>
#include <QTest>

using platform::TwoPositionSwitch;

namespace {

// Runs the call and returns the `VbError` number it raised, or 0 if it returned normally. Other
// exception types pass through.
int errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const vbrt::VbError &e) {
        return e.number();
    }
    return 0;
}

} // namespace

class TestTwoPositionSwitch : public QObject
{
    Q_OBJECT

private slots:
    // Code sets the position and the enabled state through the identifiers; no Click follows,
    // so a handler that sets the position and then calls itself is not run twice.
    void propertiesByIdentifier_data()
    {
        QTest::addColumn<bool>("postPaid");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("post-paid, enabled") << true << true;
        QTest::newRow("pre-paid, enabled") << false << true;
        QTest::newRow("post-paid, disabled") << true << false;
        QTest::newRow("pre-paid, disabled") << false << false;
    }
    void propertiesByIdentifier()
    {
        QFETCH(bool, postPaid);
        QFETCH(bool, enabled);
        TwoPositionSwitch lever;
        QSignalSpy clicks(&lever, &TwoPositionSwitch::clicked);
        lever.dispSet(platform::switchdisp::IsPostPaid, postPaid);
        lever.dispSet(platform::switchdisp::Enabled, enabled);
        QCOMPARE(lever.dispGet(platform::switchdisp::IsPostPaid), postPaid);
        // `IsPrePaid` is read as the opposite of `IsPostPaid`, so only one of the two is ever set.
        QCOMPARE(lever.dispGet(platform::switchdisp::IsPrePaid), !postPaid);
        QCOMPARE(lever.dispGet(platform::switchdisp::Enabled), enabled);
        QCOMPARE(lever.isEnabled(), enabled);
        // Writes by identifier must not emit `clicked`, in any of the four combinations.
        QCOMPARE(clicks.count(), 0);
    }

    void refusesWhatItDoesNotHave_data()
    {
        QTest::addColumn<bool>("write");
        QTest::addColumn<int>("dispId");
        QTest::addColumn<int>("error");
        // Writing the pre-paid side by identifier is refused with one number. Any unknown
        // identifier is refused with another, whether it is read or written.
        QTest::newRow("write the pre-paid side") << true << platform::switchdisp::IsPrePaid << 383;
        QTest::newRow("read an unknown identifier") << false << 0x68030003 << 438;
        QTest::newRow("write an unknown identifier") << true << 0 << 438;
    }
    void refusesWhatItDoesNotHave()
    {
        QFETCH(bool, write);
        QFETCH(int, dispId);
        QFETCH(int, error);
        TwoPositionSwitch lever;
        QCOMPARE(errorOf([&] {
            if (write)
                lever.dispSet(dispId, false);
            else
                lever.dispGet(dispId);
        }),
            error);
        // After each refusal the lever is still on its default post-paid side, so a refused write
        // moves nothing.
        QVERIFY(lever.isPostPaid());
    }

    // The operator's click moves the lever first, so the handler reads the new side.
    void operatorMovesItAndIsHeard_data()
    {
        QTest::addColumn<bool>("startPostPaid");
        QTest::addColumn<bool>("byKey");
        QTest::newRow("mouse, post-paid to pre-paid") << true << false;
        QTest::newRow("mouse, pre-paid to post-paid") << false << false;
        QTest::newRow("space bar, post-paid to pre-paid") << true << true;
    }
    void operatorMovesItAndIsHeard()
    {
        QFETCH(bool, startPostPaid);
        QFETCH(bool, byKey);
        TwoPositionSwitch lever;
        lever.setCaptions(QStringLiteral("Post"), QStringLiteral("Pre"));
        // The lever is sized and shown so the click at its centre lands on the widget.
        lever.resize(lever.sizeHint());
        lever.show();
        lever.setPostPaid(startPostPaid);
        QList<bool> seen;
        connect(
            &lever, &TwoPositionSwitch::clicked, this, [&] { seen << lever.dispGet(platform::switchdisp::IsPrePaid); });
        if (byKey)
            QTest::keyClick(&lever, Qt::Key_Space);
        else
            QTest::mouseClick(&lever, Qt::LeftButton, {}, lever.rect().center());
        // The handler ran exactly once and read the new side. Starting post-paid (true), it sees
        // `IsPrePaid` already true.
        QCOMPARE(seen, QList<bool> { startPostPaid });
        QCOMPARE(lever.isPostPaid(), !startPostPaid);
    }

    void disabledLeverStaysPut()
    {
        TwoPositionSwitch lever;
        lever.resize(lever.sizeHint());
        lever.show();
        // Disabling goes through the identifier. Neither the mouse click nor the space bar may
        // then emit or move the lever.
        lever.dispSet(platform::switchdisp::Enabled, false);
        QSignalSpy clicks(&lever, &TwoPositionSwitch::clicked);
        QTest::mouseClick(&lever, Qt::LeftButton, {}, lever.rect().center());
        QTest::keyClick(&lever, Qt::Key_Space);
        QCOMPARE(clicks.count(), 0);
        QVERIFY(lever.isPostPaid());
    }

    void screenshot()
    {
        // Two switches, one on each side, are laid out in a box and saved as an image. The test
        // fails only if the file cannot be written.
        QWidget box;
        TwoPositionSwitch post(&box);
        TwoPositionSwitch pre(&box);
        post.setCaptions(QStringLiteral("Post-paid"), QStringLiteral("Pre-paid"));
        pre.setCaptions(QStringLiteral("Post-paid"), QStringLiteral("Pre-paid"));
        pre.setPostPaid(false);
        post.move(4, 4);
        post.resize(post.sizeHint());
        // Layout uses a 4-pixel margin and gap: the lower switch starts at 8 + height, and the box
        // is 2 × height + 12 tall (4 + h + 4 + h + 4) and width + 8 wide.
        pre.move(4, 8 + post.height());
        pre.resize(pre.sizeHint());
        box.resize(post.width() + 8, 2 * post.height() + 12);
        box.show();
        QVERIFY(box.grab().save(QStringLiteral("/tmp/onewin_switch.png")));
    }
};

// This file's tests create and show widgets, and it uses the main macro without `GUILESS`.
ORVANE_TEST_MAIN(TestTwoPositionSwitch)
#include "tst_twopositionswitch.moc"

// The person in front of a real program of the suite, for a test that starts the program itself:
// Qt loads this into the program when it is started with QT_PLUGIN_PATH naming the folder above
// "generic" and QT_QPA_GENERIC_PLUGINS=orvaneboxes. Each message box the program shows is written
// on its error output, one line a box (BoxLine), and answered as a person pressing Return answers
// it: with its default button. The error output is a pipe, which a disk that takes no file
// (a test's full disk) still takes.

#include <QApplication>
#include <QGenericPlugin>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <cstdio>

namespace {

// The line that tells a box: this mark, then its title, icon and text as one JSON object.
constexpr const char *kBoxLine = "orvane-box: ";

QString iconName(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Critical:
        return QStringLiteral("critical");
    case QMessageBox::Warning:
        return QStringLiteral("exclamation");
    case QMessageBox::Question:
        return QStringLiteral("question");
    case QMessageBox::Information:
        return QStringLiteral("information");
    default:
        return QStringLiteral("none");
    }
}

class BoxRecorder : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (!box)
            return false;
        const QJsonObject told { { QStringLiteral("title"), box->windowTitle() },
            { QStringLiteral("icon"), iconName(box->icon()) }, { QStringLiteral("text"), box->text() } };
        std::fprintf(stderr, "%s%s\n", kBoxLine, QJsonDocument(told).toJson(QJsonDocument::Compact).constData());
        std::fflush(stderr);
        // Once the box runs its own loop.
        QTimer::singleShot(0, box, [box = QPointer<QMessageBox>(box)] {
            if (!box)
                return;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(box, &press);
        });
        return false;
    }
};

class BoxRecorderPlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "boxrecorder.json")

public:
    // The application deletes what it is given here when it ends.
    QObject *create(const QString &, const QString &) override
    {
        auto *recorder = new BoxRecorder;
        QCoreApplication::instance()->installEventFilter(recorder);
        return recorder;
    }
};

} // namespace

#include "BoxRecorder.moc"

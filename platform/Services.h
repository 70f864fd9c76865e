#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The services Windows gave the original programs, as narrow interfaces. The bundle in force is
// part of the program's Context (platform/Context.h): it starts with headless implementations,
// a program installs the Qt ones (platform/widgets/WidgetServices.h), tests install fakes
// (tests/support). Logic libraries only ever see these interfaces, so they need no window
// system.
namespace platform {

class Context;

// VB's MsgBox style and result values, so calls read as the original's did.
namespace vb {
inline constexpr int OKOnly = 0;
inline constexpr int OKCancel = 1;
inline constexpr int YesNo = 4;
inline constexpr int Critical = 16;
inline constexpr int Question = 32;
inline constexpr int Exclamation = 48;
inline constexpr int Information = 64;
inline constexpr int HelpButton = 16384;

inline constexpr int ButtonsMask = 0x7;
inline constexpr int IconMask = 0x70;

inline constexpr int ResultOK = 1;
inline constexpr int ResultCancel = 2;
inline constexpr int ResultYes = 6;
inline constexpr int ResultNo = 7;
} // namespace vb

// Mouse pointer values the suite uses.
inline constexpr int PointerDefault = 0;
inline constexpr int PointerHourglass = 11;

class IMessageBox
{
public:
    virtual ~IMessageBox() = default;
    // style = buttons + icon (+ HelpButton), as VB's MsgBox; returns one of the vb::Result values.
    virtual int show(const QString &text, int style, const QString &title) = 0;
};

class IInputBox
{
public:
    virtual ~IInputBox() = default;
    // Cancel gives "".
    virtual QString ask(const QString &prompt, const QString &title, const QString &defaultText = {}) = 0;
};

// The screen's mouse pointer. VB's semantics are absolute, not a stack: setting 0 removes
// every hourglass, setting 11 twice still needs only one 0.
class IPointer
{
public:
    virtual ~IPointer() = default;
    virtual void setScreen(int pointer) = 0;
    virtual int screen() const = 0;
};

class IClock
{
public:
    virtual ~IClock() = default;
    // Local date and time in whole seconds.
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
    // A steady millisecond count for countdowns (no wrap, unlike the system tick count).
    virtual qint64 tickMs() const = 0;
};

// When a file was last written, on the same clock as IClock::now(): the system's clock and the
// file system agree by themselves; a test's clock brings its own view of the files it sees
// written, so that an age computed from the two holds whatever the real date.
class IFileTimes
{
public:
    virtual ~IFileTimes() = default;
    // The modification time of an existing file, local time.
    virtual QDateTime lastModified(const QString &path) const = 0;
};

// DoEvents: lets queued events, timers and window messages run.
class IPump
{
public:
    virtual ~IPump() = default;
    virtual void pump() = 0;
};

// Programs are started with a program and an argument list, never through a shell.
class IProcessRunner
{
public:
    virtual ~IProcessRunner() = default;
    // Starts and forgets. False when the program could not start.
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;
    // Starts and waits until the program has ended, pumping events meanwhile so the window
    // and its timers stay alive. A program that cannot start ends the wait at once (False).
    virtual bool runAndWait(const QString &program, const QStringList &arguments) = 0;
};

// The shell's "Open" verb, by kind of target.
class IShell
{
public:
    virtual ~IShell() = default;
    // Only non-empty http/https addresses are opened; anything else is ignored (False).
    virtual bool openWebAddress(const QString &url) = 0;
    virtual bool openDocument(const QString &path) = 0;
    virtual void beep() = 0;
};

struct FileDialogRequest
{
    QString title;
    QString filter; // VB pipe form: "Guard File(*.tmr)|*.tmr"
    QString fileName; // pre-set name
    QString initialDir;
    QString defaultExt;
};

class IFileDialog
{
public:
    virtual ~IFileDialog() = default;
    // The chosen path, or "" on cancel. May raise 20477 for an invalid pre-set name.
    virtual QString showOpen(const FileDialogRequest &request) = 0;
    // Asks nothing about a file that is there: the program that writes it asks.
    virtual QString showSave(const FileDialogRequest &request) = 0;
    // The file type the user chose in the last dialog shown: the position of its pair in the
    // request's filter, 0 for the first. A save gives a name typed without an ending the
    // ending of that type.
    virtual int chosenFilter() const { return 0; }
};

class IHelp
{
public:
    virtual ~IHelp() = default;
    virtual void show(const QString &helpFile, int context) = 0;
};

// The system's sound: the wave output devices, asynchronous play of a wave file, the beep.
class ISound
{
public:
    virtual ~ISound() = default;
    // 0 when the machine has no sound output.
    virtual int waveOutDeviceCount() = 0;
    // Starts playing and returns at once. With noDefault a missing file plays nothing at all
    // rather than the system's default sound.
    virtual void playAsync(const QString &path, bool noDefault = true) = 0;
    // The system beep is the shell's; a sound service may have its own.
    virtual void beep();
};

struct Services
{
    IMessageBox *messageBox = nullptr;
    IInputBox *inputBox = nullptr;
    IPointer *pointer = nullptr;
    IClock *clock = nullptr;
    IFileTimes *fileTimes = nullptr;
    IPump *pump = nullptr;
    IProcessRunner *processes = nullptr;
    IShell *shell = nullptr;
    IFileDialog *fileDialog = nullptr;
    IHelp *help = nullptr;
    ISound *sound = nullptr;
};

// The bundle of the current Context. Until a program installs its own, the headless defaults
// serve: a system clock, a real process runner, a pump over QCoreApplication, a pointer that
// only remembers, and a message box that writes to standard error and answers with the first
// button.
Services &services();

// The headless implementations, given to owner to keep.
Services makeHeadlessServices(Context &owner);

// Replaces the non-null members of the current bundle; returns the bundle as it was, so a
// caller (a test fixture) can put it back.
Services install(const Services &replacement);
void restore(const Services &previous);

inline IMessageBox &messageBox()
{
    return *services().messageBox;
}
inline IInputBox &inputBox()
{
    return *services().inputBox;
}
inline IPointer &pointer()
{
    return *services().pointer;
}
inline IClock &clock()
{
    return *services().clock;
}
inline IFileTimes &fileTimes()
{
    return *services().fileTimes;
}
inline IPump &pump()
{
    return *services().pump;
}
inline IProcessRunner &processes()
{
    return *services().processes;
}
inline IShell &shell()
{
    return *services().shell;
}
inline IFileDialog &fileDialog()
{
    return *services().fileDialog;
}
inline IHelp &help()
{
    return *services().help;
}
inline ISound &sound()
{
    return *services().sound;
}

// VB's MsgBox and DoEvents through the current bundle.
inline int MsgBox(const QString &text, int style = vb::OKOnly, const QString &title = {})
{
    return messageBox().show(text, style, title);
}
inline void DoEvents()
{
    pump().pump();
}

// The one way code shows the busy pointer: the hourglass for a scope, the default pointer again
// on every way out (an error report resets it too, before its box).
class HourglassScope
{
public:
    HourglassScope() { pointer().setScreen(PointerHourglass); }
    ~HourglassScope() { pointer().setScreen(PointerDefault); }
    HourglassScope(const HourglassScope &) = delete;
    HourglassScope &operator=(const HourglassScope &) = delete;
};

} // namespace platform

#include "platform/files/VbFile.h"

#include "platform/Context.h"
#include "platform/files/FileStatements.h"
#include "platform/files/FileSupport.h"
#include "platform/files/WriteWatch.h"
#include "platform/vbrt/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

using namespace filedetail;

// Every open VbFile of the program, so a second open of the same path is refused and Reset can
// close them all.
std::vector<VbFile *> &openFiles()
{
    return Context::current().openFiles().files;
}

QString fileKey(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Opens a regular file's descriptor without ever waiting: a pipe's open would wait for its other
// end (for ever, when nothing comes), so the open does not wait, and whatever it finds that is
// not a regular file (a pipe with a reader, a device) is closed again and refused with 75.
int openRegularFile(const QString &local, int flags)
{
    const int fd = ::open(QFile::encodeName(local).constData(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        raiseFileError(systemFailure(errno, vbrt::errnum::PathFileAccessError));
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)
        || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        raiseFileError(vbrt::errnum::PathFileAccessError);
    }
    return fd;
}

// The descriptor handed to a QFile that owns it from then on.
std::unique_ptr<QFile> fileOver(int fd, QIODevice::OpenMode mode)
{
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        raiseOpenFailure(*file);
    }
    return file;
}

} // namespace

OpenFileTable::~OpenFileTable()
{
    for (VbFile *file : files)
        file->m_table = nullptr;
}

VbFile::VbFile() = default;

VbFile::~VbFile()
{
    closeQuietly();
}

void VbFile::openForOutput(const QString &path, TextEncoding encoding)
{
    open(path, Mode::Output, encoding);
}

void VbFile::openForRewrite(const QString &path, TextEncoding encoding)
{
    open(path, Mode::Rewrite, encoding);
}

void VbFile::openForAppend(const QString &path, TextEncoding encoding)
{
    open(path, Mode::Append, encoding);
}

void VbFile::openForInput(const QString &path, TextEncoding encoding, qint64 maxBytes)
{
    open(path, Mode::Input, encoding, maxBytes);
}

void VbFile::openForBinary(const QString &path)
{
    open(path, Mode::Binary, TextEncoding::Utf8);
}

namespace {

// What a look at the path found: something there, or a link, that is no regular file.
bool standsForNoFile(const QFileInfo &info)
{
    return (info.exists() || info.isSymLink()) && !info.isFile();
}

} // namespace

bool VbFile::isNoFile(const QString &path)
{
    return standsForNoFile(QFileInfo(path));
}

void VbFile::open(const QString &path, Mode mode, TextEncoding encoding, qint64 maxBytes)
{
    if (m_mode != Mode::Closed)
        raiseFileError(vbrt::errnum::FileAlreadyOpen);
    const QString local = checkedPath(path);
    const QFileInfo info(local);
    if (info.fileName().isEmpty())
        raiseFileError(vbrt::errnum::BadFileNameOrNumber);
    // A path with something at it has its folder; only one with nothing asks whether the folder
    // is there, so the error says which is missing.
    if (!info.exists() && !info.isSymLink())
        requireParentFolder(local);
    // Only a regular file is opened: a folder, a pipe, a socket or a device in its place is no
    // file to read or write, and a link to nothing would have a write make a file where it points.
    if (standsForNoFile(info))
        raiseFileError(vbrt::errnum::PathFileAccessError);

    const bool reading = mode == Mode::Input || mode == Mode::Binary;
    // Only a writer is kept from a file another one has open: a reader asks for no key, which
    // costs a look at every folder of the path.
    const QString key = reading ? QString() : fileKey(local);
    if (!reading) {
        const auto &files = openFiles();
        const bool taken = std::any_of(files.begin(), files.end(), [&key](const VbFile *f) { return f->m_key == key; });
        if (taken)
            raiseFileError(vbrt::errnum::FileAlreadyOpen);
        if (info.exists() && isReadOnly(local))
            raiseFileError(vbrt::errnum::PathFileAccessError);
    }

    bool restoreHidden = false;
    std::unique_ptr<QFileDevice> device;
    switch (mode) {
    case Mode::Input: {
        if (!info.exists())
            raiseFileError(vbrt::errnum::FileNotFound);
        const std::unique_ptr<QFile> file = fileOver(openRegularFile(local, O_RDONLY), QIODevice::ReadOnly);
        const QByteArray bytes = maxBytes >= 0 ? file->read(maxBytes) : file->readAll();
        if (file->error() != QFileDevice::NoError)
            raiseFileError(DeviceIOError);
        m_text = decodeText(bytes, encoding);
        m_pos = 0;
        m_inputLength = bytes.size();
        break;
    }
    case Mode::Binary: {
        if (!info.exists())
            raiseFileError(vbrt::errnum::FileNotFound);
        // Unbuffered: each read takes the bytes asked for, no more.
        device = fileOver(openRegularFile(local, O_RDONLY), QIODevice::ReadOnly | QIODevice::Unbuffered);
        break;
    }
    case Mode::Rewrite: {
        // The replacement is a new file, so the hidden mark has to be carried over to it.
        restoreHidden = info.exists() && isHidden(local);
        auto file = std::make_unique<QSaveFile>(local);
        if (!file->open(QIODevice::WriteOnly))
            raiseOpenFailure(*file);
        device = std::move(file);
        break;
    }
    case Mode::Output:
    case Mode::Append: {
        // Unbuffered: each line reaches the file before printLine returns, so a line the disk
        // refused is known at once and can be taken back whole (see write()).
        const bool append = mode == Mode::Append;
        const QIODevice::OpenMode openMode
            = QIODevice::WriteOnly | QIODevice::Unbuffered | (append ? QIODevice::Append : QIODevice::Truncate);
        device = fileOver(openRegularFile(local, O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC)), openMode);
        break;
    }
    case Mode::Closed:
        break;
    }

    m_mode = mode;
    m_path = local;
    m_key = key;
    m_encoding = encoding;
    m_device = std::move(device);
    m_restoreHidden = restoreHidden;
    m_table = &Context::current().openFiles();
    m_table->files.push_back(this);
}

bool VbFile::isOpen() const
{
    return m_mode != Mode::Closed;
}

QString VbFile::path() const
{
    return m_path;
}

void VbFile::printLine(const QString &text)
{
    if (m_mode == Mode::Closed)
        raiseFileError(vbrt::errnum::BadFileNameOrNumber);
    if (m_mode == Mode::Input || m_mode == Mode::Binary)
        raiseFileError(BadFileMode);
    write(encodeText(text, m_encoding) + "\r\n");
}

void VbFile::finishLastLine()
{
    if (m_mode == Mode::Closed)
        raiseFileError(vbrt::errnum::BadFileNameOrNumber);
    if (m_mode != Mode::Append)
        raiseFileError(BadFileMode);
    const qint64 size = m_device->size();
    if (size == 0)
        return;
    QFile file(m_path);
    char last = '\n';
    if (!file.open(QIODevice::ReadOnly) || !file.seek(size - 1) || !file.getChar(&last))
        raiseFileError(DeviceIOError);
    if (last == '\r')
        write("\n");
    else if (last != '\n')
        write("\r\n");
}

void VbFile::putBytes(const QByteArray &bytes)
{
    if (m_mode == Mode::Closed)
        raiseFileError(vbrt::errnum::BadFileNameOrNumber);
    if (m_mode == Mode::Input || m_mode == Mode::Binary)
        raiseFileError(BadFileMode);
    write(bytes);
}

void VbFile::cutBack(qint64 length)
{
    if (m_mode == Mode::Closed)
        raiseFileError(vbrt::errnum::BadFileNameOrNumber);
    if (m_mode != Mode::Append)
        raiseFileError(BadFileMode);
    if (length < 0 || length > m_device->size())
        raiseFileError(DeviceIOError);
    if (::ftruncate(m_device->handle(), length) != 0)
        raiseFileError(systemFailure(errno, DeviceIOError));
}

void VbFile::flushToDisk()
{
    if (m_mode == Mode::Closed)
        raiseFileError(vbrt::errnum::BadFileNameOrNumber);
    if (m_mode != Mode::Output && m_mode != Mode::Append)
        raiseFileError(BadFileMode);
    if (!m_device->flush())
        raiseFileError(writeFailure(*m_device, errno));
    if (::fdatasync(m_device->handle()) != 0)
        raiseFileError(systemFailure(errno, DeviceIOError));
}

void VbFile::mendEnd(const QString &path, std::optional<qint64> length, const QByteArray &bytes)
{
    VbFile file;
    file.openForAppend(path);
    if (length)
        file.cutBack(*length);
    if (!bytes.isEmpty())
        file.putBytes(bytes);
    file.flushToDisk();
    file.close();
}

void VbFile::write(const QByteArray &bytes)
{
    if (m_mode == Mode::Rewrite) {
        writeChecked(*m_device, bytes);
        return;
    }
    // A line is on disk whole or not at all: when the disk takes only part of it, the file is
    // cut back to where the line began, so the next line does not run on from a broken one.
    const qint64 lineStart = m_device->size();
    // Written straight to the file, so what the disk refused is known by its own error: no room
    // (the disk, the quota, or the largest file it takes) is a full disk, anything else an I/O
    // error.
    qsizetype done = 0;
    int error = 0;
    while (done < bytes.size()) {
        const ssize_t wrote
            = ::write(m_device->handle(), bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (wrote > 0) {
            done += wrote;
        } else if (wrote < 0 && errno == EINTR) {
            continue;
        } else {
            error = wrote < 0 ? errno : EIO;
            break;
        }
    }
    if (done != bytes.size()) {
        auto *file = static_cast<QFile *>(m_device.get());
        file->resize(lineStart);
        file->seek(lineStart);
        raiseFileError(systemFailure(error, DeviceIOError));
    }
}

void VbFile::requireReading() const
{
    if (m_mode == Mode::Closed)
        raiseFileError(vbrt::errnum::BadFileNameOrNumber);
    if (m_mode != Mode::Input)
        raiseFileError(BadFileMode);
}

QString VbFile::lineInput()
{
    requireReading();
    if (m_pos >= m_text.size())
        raiseFileError(vbrt::errnum::InputPastEndOfFile);
    qsizetype end = m_pos;
    while (end < m_text.size() && !isLineEnd(m_text.at(end)))
        ++end;
    const QString line = m_text.mid(m_pos, end - m_pos);
    m_pos = end;
    if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('\r'))
        ++m_pos;
    if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('\n'))
        ++m_pos;
    return line;
}

QString VbFile::input()
{
    return readField(false);
}

QString VbFile::inputOnLine()
{
    return readField(true);
}

QString VbFile::readField(bool withinLine)
{
    requireReading();
    if (m_pos >= m_text.size())
        raiseFileError(vbrt::errnum::InputPastEndOfFile);
    const qsizetype size = m_text.size();
    while (m_pos < size && isBlank(m_text.at(m_pos)))
        ++m_pos;

    QString field;
    if (m_pos < size && m_text.at(m_pos) == QLatin1Char('"')) {
        qsizetype close = m_text.indexOf(QLatin1Char('"'), m_pos + 1);
        qsizetype end = close < 0 ? size : close;
        if (withinLine) {
            qsizetype lineEnd = m_pos + 1;
            while (lineEnd < end && !isLineEnd(m_text.at(lineEnd)))
                ++lineEnd;
            if (lineEnd < end) {
                close = -1;
                end = lineEnd;
            }
        }
        field = m_text.mid(m_pos + 1, end - m_pos - 1);
        m_pos = close < 0 ? end : close + 1;
        while (m_pos < size && m_text.at(m_pos) != QLatin1Char(',') && !isLineEnd(m_text.at(m_pos)))
            ++m_pos;
    } else {
        qsizetype end = m_pos;
        while (end < size && m_text.at(end) != QLatin1Char(',') && !isLineEnd(m_text.at(end)))
            ++end;
        qsizetype last = end;
        while (last > m_pos && isBlank(m_text.at(last - 1)))
            --last;
        field = m_text.mid(m_pos, last - m_pos);
        m_pos = end;
    }

    // The delimiter belongs to the field it ends.
    if (m_pos < size && m_text.at(m_pos) == QLatin1Char(',')) {
        ++m_pos;
    } else {
        if (m_pos < size && m_text.at(m_pos) == QLatin1Char('\r'))
            ++m_pos;
        if (m_pos < size && m_text.at(m_pos) == QLatin1Char('\n'))
            ++m_pos;
    }
    return field;
}

QByteArray VbFile::getBytes(qint64 offset, qint64 count)
{
    if (m_mode == Mode::Closed)
        raiseFileError(vbrt::errnum::BadFileNameOrNumber);
    if (m_mode != Mode::Binary)
        raiseFileError(BadFileMode);
    if (offset < 0 || count < 0 || !m_device->seek(offset))
        raiseFileError(DeviceIOError);
    const QByteArray bytes = m_device->read(count);
    if (m_device->error() != QFileDevice::NoError)
        raiseFileError(DeviceIOError);
    return bytes;
}

bool VbFile::eof() const
{
    requireReading();
    return m_pos >= m_text.size();
}

qint64 VbFile::LOF() const
{
    if (m_mode == Mode::Closed)
        raiseFileError(vbrt::errnum::BadFileNameOrNumber);
    if (m_mode == Mode::Input)
        return m_inputLength;
    return m_device->size();
}

void VbFile::close()
{
    if (m_mode == Mode::Closed)
        return;
    const Mode mode = m_mode;
    std::unique_ptr<QFileDevice> device = std::move(m_device);
    const QString path = m_path;
    const bool restoreHidden = m_restoreHidden;
    closeQuietly();
    if (mode == Mode::Rewrite) {
        commitChecked(*static_cast<QSaveFile *>(device.get()));
        if (restoreHidden)
            setHidden(path, true);
    } else if (device) {
        device->close();
        if (device->error() != QFileDevice::NoError)
            raiseFileError(DeviceIOError);
        if (mode != Mode::Input && mode != Mode::Binary)
            tellWritten(path);
    }
}

void VbFile::closeQuietly()
{
    if (m_table) {
        auto &files = m_table->files;
        files.erase(std::remove(files.begin(), files.end(), this), files.end());
        m_table = nullptr;
    }
    // An uncommitted rewrite is dropped here: the old file stays whole.
    m_device.reset();
    m_mode = Mode::Closed;
    m_path.clear();
    m_key.clear();
    m_text.clear();
    m_pos = 0;
    m_inputLength = 0;
    m_restoreHidden = false;
}

void VbFile::Reset()
{
    const std::vector<VbFile *> files = openFiles();
    for (VbFile *file : files) {
        try {
            file->close();
        } catch (const vbrt::VbError &) { }
    }
}

} // namespace platform

#pragma once

#include "patronstore/SessionDebit.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

namespace ovpro {

// A session line noted in the recovery file while a Save writes it. The Save writes the line
// into the day's log, its copy and the shift log; a crash may come between any two of those
// writes, or in the middle of one. The note says where each file stood before the line, so the
// next start can complete each file that lacks the line at its own place, and only there: an
// identical line further up (two equal sessions in one minute) is another sale.
struct NotedLine
{
    // The day's log file, by its name in the log folder (the copy has the same name in its own).
    QString file;
    // The lengths in bytes before the line: the main file; the copy and the shift log when they
    // were to take the line.
    qint64 main = 0;
    std::optional<qint64> copy;
    std::optional<qint64> shift;
    QString line;
    // The member's debit that goes with the line: a start completes it too when the members
    // database lacks it.
    std::optional<patronstore::DebitNote> debit;
};

// The note's record: "!", the file's name, the three lengths (empty for a file that does not
// take the line), the line's length in characters (a note cut short is no note) and the line,
// separated by "@" (the line may hold "@" of its own: it is the rest). A note with a member's
// debit begins "!!" and the debit's field before the file's name.
QString NoteRecord(const NotedLine &note);
// A record of the recovery file that is meant as a note, whether it reads as one or not.
bool IsNoteRecord(const QString &sRecord);
// The note a record of that form gives; none for a record cut short or damaged.
std::optional<NotedLine> ReadNoteRecord(const QString &sRecord);

// What a file holds at the place a note gives for the line; a run of NUL bytes that ends the
// file after the place counts as nothing written.
enum class NotedPlace {
    // The line, as the log's writer puts it: the line end it adds after a line cut short, the
    // quoted line and its line end.
    WholeLine,
    // A beginning of it: the write was cut short there.
    Beginning,
    // Nothing: the file ends there (or, for a place at 0, is not there yet).
    Nothing,
    // Something else, or the file is shorter than the place, or no file can be read there.
    Other,
};
struct PlaceRead
{
    NotedPlace place = NotedPlace::Other;
    // For a beginning or nothing: the bytes that complete the line, to be appended.
    QByteArray missing;
    // Where a run of NUL bytes that ends the file begins, at the place or after it: what a power
    // cut leaves when the file's length reached the disk before its data. Nothing was written
    // there: the file is cut back to it before the missing bytes go on.
    std::optional<qint64> cutTo;
    // What was written after the place is the line, or a beginning of it, and nothing more.
    bool endsFile = false;
};
PlaceRead ReadNotedPlace(const QString &sPath, qint64 nFrom, const QString &sLine);
// Gives the file what it lacks of the line at its place, as read there: the zeros a power cut
// left cut away, then the line or the rest of a line cut short (nothing for a file that holds
// the whole line there), and puts the file on the disk itself, since a write whose sync failed
// may have left the line in the file but not on the disk. Raises what the file raises; a place
// read as Other is not to be completed.
void CompleteNotedPlace(const QString &sPath, const PlaceRead &read);

// A note the start may act on names a daily log of today or before in the day file's name form,
// and its line is a session line.
bool NoteNamesItsDay(const NotedLine &note, const QDate &today);
// What the day's main file holds at a note's place, for a note the start may act on
// (NoteNamesItsDay): the whole line, a beginning of it or nothing. Other for any other note, or
// for anything else there: a damaged record.
PlaceRead ReadTrustedNote(const NotedLine &note, const QString &sLogFolder, const QDate &today);

} // namespace ovpro

// What every suite shares: an empty data directory per test, the recorder
// that answers message boxes instead of the user, settle(), and helpers
// that fill and read the profile stores.
#pragma once

#include "avars.h"
#include "lxids.h"
#include "lxresources.h"
#include "messagebox.h"
#include "ranges.h"
#include "userrecord.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

class QLabel;

// An empty data directory for one test; LEXORIN_DATA_DIR points at it
// while the object lives.
class FreshDataDir {
public:
    FreshDataDir();
    ~FreshDataDir();
    FreshDataDir(const FreshDataDir&) = delete;
    FreshDataDir& operator=(const FreshDataDir&) = delete;
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

// Directory of the built programs and modules (set by CTest).
QString binDir();

// Path of the profile_child program, built beside the tests.
QString profileChildProgram();

// Runs the posted deletions of closed windows.
void settle();

// A control of a window by its id.
template <class T>
T* control(const QWidget* window, std::uint32_t id)
{
    return window->findChild<T*>(QString::number(id));
}

// Clicks the push button of that id in the window.
void press(QWidget* window, std::uint32_t id);

// A picture of the window for a person to look at: <name>.png in
// $LEXORIN_SHOT_DIR when that is set, else in a temporary folder removed at
// once. Fails the test when it cannot be saved.
void saveShot(QWidget* window, const QString& name);

// Sees every message box instead of the user: records owner, title,
// severity and text, and answers it. Answers queued with answerNext() go to
// the next boxes in turn, then every box gets the standing answer. One
// recorder at a time: it holds the platform's one hook while it lives.
class MessageBoxes {
public:
    MessageBoxes();
    ~MessageBoxes();
    MessageBoxes(const MessageBoxes&) = delete;
    MessageBoxes& operator=(const MessageBoxes&) = delete;

    // Forgets the boxes seen and the answers given: OK from now on.
    void reset();
    void answerAll(MsgResult answer) { standing_ = answer; }
    void answerNext(const QList<MsgResult>& answers) { queued_ = answers; }
    // Called with every box after it is recorded (e.g. to fail at once).
    std::function<void(const MessageBoxCall&)> onBox;

    const QList<MessageBoxCall>& calls() const { return calls_; }
    qsizetype size() const { return calls_.size(); }
    bool isEmpty() const { return calls_.isEmpty(); }
    const MessageBoxCall& operator[](qsizetype i) const { return calls_.at(i); }
    const MessageBoxCall& first() const { return calls_.first(); }
    const MessageBoxCall& last() const { return calls_.last(); }
    QStringList texts() const;
    int count(const QString& text) const;

private:
    QList<MessageBoxCall> calls_;
    QList<MsgResult> queued_;
    MsgResult standing_ = MsgResult::Ok;
};

// -- the profile stores -----------------------------------------------------

// stores::scores, levels and missed come with the user record.
namespace stores {
inline const QString lastUser = QString::fromLatin1(lastUserName);
} // namespace stores

using Keys = std::map<QString, std::int32_t>;

// A whole user record, by default as a new user starts.
struct Record {
    std::int32_t tests = 0, correct = 0, answered = 0, lastRange = std::int32_t(ranges::firstNumber), cheat = 0,
                 tabulate = 1;
};

void putRecord(const QString& user, const Record& record);
// The record a new user starts with, with these options.
Keys freshRecord(int cheat, int tabulate);

void putKeys(const QString& store, const QString& app, const Keys& keys);
void putText(const QString& store, const QString& app, const QString& key, const QString& value);
// The key of a range in the levels store: its number, for a range index.
QString rangeKey(std::uint32_t index);
// A level of the levels store, keyed by range number.
void putLevel(const QString& user, std::uint32_t rangeNumber, std::int32_t level);

bool hasApplication(const QString& store, const QString& app);
bool hasKey(const QString& store, const QString& app, const QString& key);
std::int32_t integerOf(const QString& store, const QString& app, const QString& key);
QString textOf(const QString& store, const QString& app, const QString& key);

// Every integer key of an application, by name as stored.
Keys keysOf(const QString& store, const QString& app);
// Every key of an application with its value as text.
QMap<QString, QString> entriesOf(const QString& store, const QString& app);
// Names as a cursor gives them: applications, or the keys of one.
QStringList namesOf(const QString& store, const QString& app = QString());

// Rows of a statement on the database file, run beside the layer; a
// failure gives one row naming it.
QList<QStringList> rawRows(const QString& sql);
// Rows of sql on any database file, read briefly as another program would;
// a failure gives one row naming it.
QList<QStringList> rowsOf(const QString& path, const QString& sql);
QByteArray fileBytes(const QString& path);
// Writes bytes over the file in place, as cp does: the inode stays.
bool overwrite(const QString& path, const QByteArray& bytes);

// Watches a file for the opens and closes of any program (inotify), so that
// a test waits for another program to have read the file, not for a time.
class FileReads {
public:
    explicit FileReads(const QString& path);
    ~FileReads();
    FileReads(const FileReads&) = delete;
    FileReads& operator=(const FileReads&) = delete;
    // True once the file was opened, every open was closed again and then
    // nothing touched it for quietMs; false when that is not so by timeoutMs.
    bool waitUntilReadAndLeft(int quietMs = 500, int timeoutMs = 30000);

private:
    int fd_ = -1;
};

// From now on every write to the profile database for which condition holds
// (SQL on the new row of table entry, e.g. "NEW.key_folded = 'tests'")
// fails, as a full disk would fail it at that moment: in this program, on
// every connection of the store layer, open now or later. The file is left
// as it is.
void failWritesWhere(const QString& databasePath, const QString& condition);
// The same for deletions, the condition on the old row ("OLD.store = ...").
void failDeletesWhere(const QString& databasePath, const QString& condition);
void stopFailingWrites(const QString& databasePath);

// -- what the user sees -----------------------------------------------------

// Whether the label shows the characters of its text, line by line, rather
// than reading it as markup.
bool showsLiterally(const QLabel* label);

// User names that markup would turn into something else: large coloured
// text, a local image (a big one, written into dir).
QStringList markupNames(const QString& dir);

// The icon a range object shows for a level, 0 to 3.
constexpr std::uint32_t levelIcon(std::uint32_t level)
{
    return ids::icon::levelNone + level;
}

// -- reads a check can fail on ------------------------------------------------

// A value read from a store, or why none could be read (a missing key, a
// refused file). It equals only the value read, and a failed QCOMPARE
// prints either: a check fails inside its test function where integerOf()
// would throw out of it and end the whole test program.
template <class T>
struct StoredValue {
    std::optional<T> value;
    QString failure;
    friend bool operator==(const StoredValue& s, const T& v) { return s.value && *s.value == v; }
};
using StoredInteger = StoredValue<std::int32_t>;
using StoredText = StoredValue<QString>;
char* toString(const StoredInteger& s);
char* toString(const StoredText& s);

StoredInteger storedInteger(const QString& store, const QString& app, const QString& key);
StoredText storedText(const QString& store, const QString& app, const QString& key);

// Writes failing as failWritesWhere makes them, on the data directory's
// database, until stop() or the end of the object: however the test
// function ends, no later function meets them.
class FailingWrites {
public:
    explicit FailingWrites(const QString& condition);
    ~FailingWrites();
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;
    void stop();

private:
    QString databasePath_;
    bool failing_ = true;
};

// What fn threw, empty when it threw nothing: for QVERIFY2 in the test
// function, around reads that have no value to compare.
QString failureOf(const std::function<void()>& fn);

/*
 * Shared test helpers: they set up a data directory for each test, answer message boxes and press
 * buttons in place of the user, and read and write the profile stores through Profile or directly
 * through SQLite. Each store helper opens its own short-lived Profile, so every call sees the
 * stores as they are at that moment and nothing is kept between calls. The raw SQLite readers use
 * a connection separate from the store layer. FileReads counts inotify opens and closes of a file,
 * so a test can wait for another program to finish reading it. The Stored* reads and failureOf
 * turn thrown errors into values a test function can compare or report.
 */
#include "testsupport.h"

#include "profile.h"
#include "profilefile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <sqlite3.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

FreshDataDir::FreshDataDir()
{
    qputenv("LEXORIN_DATA_DIR", dir_.path().toUtf8());
}

FreshDataDir::~FreshDataDir()
{
    // The variable is unset rather than given back an earlier value. dir_ is destroyed after this
    // body runs, so the directory is removed only after the variable is gone.
    qunsetenv("LEXORIN_DATA_DIR");
}

QString binDir()
{
    return qEnvironmentVariable("LEXORIN_BIN_DIR");
}

QString profileChildProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/profile_child");
}

void settle()
{
    // Deferred deletions run first, then the other posted events, then deletions again. Handling
    // events can call deleteLater on more windows, and the second pass deletes those before the
    // test checks what remains.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void press(QWidget* window, std::uint32_t id)
{
    QPushButton* button = control<QPushButton>(window, id);
    // QVERIFY2 fails the test with the id as its message but returns only from press. The caller
    // carries on after a missing button unless it checks for failure itself.
    QVERIFY2(button, qPrintable(QString::number(id)));
    QTest::mouseClick(button, Qt::LeftButton);
}

void saveShot(QWidget* window, const QString& name)
{
    // The scratch directory is made even when LEXORIN_SHOT_DIR is set. When it is used, the
    // picture is deleted with it as the function returns, so only the save itself is checked.
    QTemporaryDir scratch;
    QVERIFY2(scratch.isValid(), qPrintable(scratch.errorString()));
    const QString shots = qEnvironmentVariable("LEXORIN_SHOT_DIR");
    const QString dir = shots.isEmpty() ? scratch.path() : shots;
    const QString file = dir + QStringLiteral("/") + name + QStringLiteral(".png");
    QVERIFY2(window->grab().save(file), qPrintable(file));
}

// -- MessageBoxes -------------------------------------------------------------

MessageBoxes::MessageBoxes()
{
    // Every box is recorded before anything else, so calls_ holds it even when onBox fails the
    // test. Answers come from queued_ in order, then from standing_. For example, after
    // answerNext({Yes, No}) the first box gets Yes and the second gets No. The third and every
    // later box gets the standing answer.
    setMessageBoxHook([this](const MessageBoxCall& call) {
        calls_.append(call);
        if (onBox)
            onBox(call);
        return queued_.isEmpty() ? standing_ : queued_.takeFirst();
    });
}

MessageBoxes::~MessageBoxes()
{
    // Clears the hook so no later box reaches the lambda, which captures this.
    setMessageBoxHook({});
}

void MessageBoxes::reset()
{
    calls_.clear();
    queued_.clear();
    standing_ = MsgResult::Ok;
    // onBox is dropped too, so a callback from an earlier check cannot fire for later boxes.
    onBox = nullptr;
}

QStringList MessageBoxes::texts() const
{
    QStringList all;
    for (const MessageBoxCall& call : calls_)
        all << call.text;
    return all;
}

int MessageBoxes::count(const QString& text) const
{
    // Counts only the boxes whose whole text equals text, not ones that merely contain it.
    return int(texts().count(text));
}

// -- the profile stores -------------------------------------------------------

void putRecord(const QString& user, const Record& r)
{
    // Each of the six fields is written to the scores store with the user as the application.
    Profile p(stores::scores);
    p.addOrReplaceElementWithKey(QLatin1String(userrecord::tests), r.tests, user);
    p.addOrReplaceElementWithKey(QLatin1String(userrecord::correct), r.correct, user);
    p.addOrReplaceElementWithKey(QLatin1String(userrecord::answered), r.answered, user);
    p.addOrReplaceElementWithKey(QLatin1String(userrecord::lastRange), r.lastRange, user);
    p.addOrReplaceElementWithKey(QLatin1String(userrecord::cheat), r.cheat, user);
    p.addOrReplaceElementWithKey(QLatin1String(userrecord::tabulate), r.tabulate, user);
}

Keys freshRecord(int cheat, int tabulate)
{
    Keys keys;
    // cheat and tabulate count as set when they are non-zero, so tabulate 2 gives the same record
    // as tabulate 1.
    for (const userrecord::Key& key : userrecord::freshRecord(cheat != 0, tabulate != 0))
        keys[QLatin1String(key.name)] = key.fresh;
    return keys;
}

void putKeys(const QString& store, const QString& app, const Keys& keys)
{
    Profile p(store);
    for (const auto& [k, v] : keys)
        p.addOrReplaceElementWithKey(k, v, app);
}

void putText(const QString& store, const QString& app, const QString& key, const QString& value)
{
    Profile(store).addOrReplaceElementWithKey(key, value, app);
}

QString rangeKey(std::uint32_t index)
{
    // The levels store is keyed by range number, not by position. ranges::numberOf maps the index
    // to that number before it becomes decimal text.
    return QString::number(ranges::numberOf(index));
}

void putLevel(const QString& user, std::uint32_t rangeNumber, std::int32_t level)
{
    Profile(stores::levels).addOrReplaceElementWithKey(QString::number(rangeNumber), level, user);
}

bool hasApplication(const QString& store, const QString& app)
{
    return Profile(store).containsApplication(app);
}

bool hasKey(const QString& store, const QString& app, const QString& key)
{
    Profile p(store);
    // The key is looked up only after the application is known to exist.
    return p.containsApplication(app) && p.containsKeyName(key, app);
}

std::int32_t integerOf(const QString& store, const QString& app, const QString& key)
{
    return Profile(store).integerWithKey(key, app);
}

QString textOf(const QString& store, const QString& app, const QString& key)
{
    return Profile(store).elementWithKey(key, app);
}

Keys keysOf(const QString& store, const QString& app)
{
    Profile p(store);
    Keys keys;
    Profile::Cursor c(p, app);
    // Each key name the cursor gives is read back as an integer, so the map holds one entry per
    // key of the application, sorted by name.
    for (c.setToFirst(); c.isValid(); c.setToNext()) {
        const QString k = p.applicationOrKeyAt(c);
        keys[k] = p.integerWithKey(k, app);
    }
    return keys;
}

QMap<QString, QString> entriesOf(const QString& store, const QString& app)
{
    Profile p(store);
    QMap<QString, QString> all;
    Profile::Cursor c(p, app);
    for (c.setToFirst(); c.isValid(); c.setToNext()) {
        const QString k = p.applicationOrKeyAt(c);
        // Same walk as keysOf, but values are read as text, so values that are not integers keep
        // their form.
        all.insert(k, p.elementWithKey(k, app));
    }
    return all;
}

QStringList namesOf(const QString& store, const QString& app)
{
    Profile p(store);
    QStringList names;
    // Only a null app selects the cursor over applications. An empty but non-null string gives a
    // cursor over the keys of that application.
    Profile::Cursor c = app.isNull() ? Profile::Cursor(p) : Profile::Cursor(p, app);
    for (c.setToFirst(); c.isValid(); c.setToNext())
        names << p.applicationOrKeyAt(c);
    return names;
}

namespace {
// A connection of its own to the database file, waiting for the layer's
// locks as long as a user would.
sqlite3* openBeside(const QString& databasePath)
{
    sqlite3* db = nullptr;
    // The handle is closed even when opening fails, because sqlite3_open_v2 can still hand back an
    // allocated connection that must be released.
    if (sqlite3_open_v2(databasePath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    // Waits up to 5000 ms for a lock held by the store layer instead of failing with SQLITE_BUSY
    // at once.
    sqlite3_busy_timeout(db, 5000);
    return db;
}
} // namespace

QList<QStringList> rawRows(const QString& sql)
{
    QList<QStringList> rows;
    sqlite3* db = openBeside(Profile::databasePath());
    if (!db)
        return {{QStringLiteral("cannot open")}};
    sqlite3_stmt* st = nullptr;
    // Only the first statement of sql is compiled and run; any text after it is ignored.
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList row;
            // Each column is read as text with its byte length, so a row holds one string per
            // result column whatever the column's type.
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                row.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                             sqlite3_column_bytes(st, c)));
            rows.append(row);
        }
    } else {
        rows.append({QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db))});
    }
    // Finalizing the null statement left by a failed prepare does nothing, so one cleanup serves
    // both branches.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

QList<QStringList> rowsOf(const QString& path, const QString& sql)
{
    QList<QStringList> rows;
    sqlite3* db = nullptr;
    // Opened read-only with its own busy timeout, so a test can read a database file another
    // program holds without writing to it.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK) {
            int rc = SQLITE_ROW;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                QStringList row;
                for (int c = 0; c < sqlite3_column_count(st); ++c)
                    row.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
                rows.append(row);
            }
            // If stepping ends in anything but SQLITE_DONE, the error message is added as a last
            // row after the rows already read.
            if (rc != SQLITE_DONE)
                rows.append({QString::fromUtf8(sqlite3_errmsg(db))});
        } else {
            rows.append({QString::fromUtf8(sqlite3_errmsg(db))});
        }
        sqlite3_finalize(st);
    } else {
        rows.append({QString::fromUtf8(sqlite3_errmsg(db))});
    }
    sqlite3_close(db);
    return rows;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool overwrite(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only when the file opened and every byte was written; a short write gives false.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

FileReads::FileReads(const QString& path) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    // IN_CLOSE covers both kinds of close. If the watch cannot be added, the descriptor is closed
    // and fd_ becomes -1, so waitUntilReadAndLeft returns false at once.
    if (fd_ >= 0 && inotify_add_watch(fd_, QFile::encodeName(path).constData(), IN_OPEN | IN_CLOSE | IN_MODIFY) < 0) {
        close(fd_);
        fd_ = -1;
    }
}

FileReads::~FileReads()
{
    if (fd_ >= 0)
        close(fd_);
}

bool FileReads::waitUntilReadAndLeft(int quietMs, int timeoutMs)
{
    if (fd_ < 0)
        return false;
    long opens = 0;
    long closes = 0;
    QElapsedTimer quiet;
    QDeadlineTimer deadline(timeoutMs);
    // Aligned so each event in the buffer can be read as an inotify_event.
    alignas(inotify_event) char buffer[4096];
    while (!deadline.hasExpired()) {
        // The descriptor is non-blocking. With no events pending, read returns -1, the loop below
        // does nothing, and the quiet check runs.
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            opens += (event->mask & IN_OPEN) ? 1 : 0;
            closes += (event->mask & IN_CLOSE) ? 1 : 0;
            // Each event is followed by len bytes of name, so the next event starts past both.
            at += ssize_t(sizeof(inotify_event)) + event->len;
        }
        // Any event, including a modify, restarts the quiet time. For example, one open and its
        // close give opens 1 and closes 1. With the default quietMs, the result is true once 500
        // ms pass with no event, checked about every 10 ms.
        if (n > 0)
            quiet.start();
        else if (opens > 0 && opens == closes && quiet.isValid() && quiet.hasExpired(quietMs))
            return true;
        // qWait keeps the event loop running between polls, so the program under test can make
        // progress.
        QTest::qWait(10);
    }
    return false;
}

void failWritesWhere(const QString& databasePath, const QString& condition)
{
    profilefile::failWritesWhere(databasePath, condition);
}

void failDeletesWhere(const QString& databasePath, const QString& condition)
{
    profilefile::failDeletesWhere(databasePath, condition);
}

void stopFailingWrites(const QString& databasePath)
{
    profilefile::stopFailingWrites(databasePath);
}

// -- what the user sees -------------------------------------------------------

bool showsLiterally(const QLabel* label)
{
    // The size hint must be at least as wide as the widest literal line and shorter than one extra
    // line. Rendered markup usually draws narrower than its tag characters, and an image or a
    // larger font makes the label taller. For example, two lines of height 15 pass only with a
    // hint height below 45.
    const QFontMetrics metrics(label->font());
    const QStringList lines = label->text().split(QLatin1Char('\n'));
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const QSize hint = label->sizeHint();
    return hint.width() >= widest && hint.height() < (lines.size() + 1) * metrics.height();
}

QStringList markupNames(const QString& dir)
{
    const QString image = dir + QStringLiteral("/big.png");
    // Writes a 300 by 300 picture, so the second name, if rendered as markup, would make the label
    // far taller than a line of text.
    QImage(300, 300, QImage::Format_RGB32).save(image);
    return {QStringLiteral("U<b>x</b><font color=red size=7>RED</font>"),
            QStringLiteral("<img src=\"%1\">").arg(image)};
}

// -- reads a check can fail on ------------------------------------------------

namespace {
template <class T, class Read>
StoredValue<T> readStored(const QString& store, const QString& app, const QString& key, Read read)
{
    // Exceptions from opening or reading the store become the failure text instead of leaving the
    // test function.
    try {
        Profile p(store);
        // A missing application or key is reported by name instead of being read.
        if (!p.containsApplication(app) || !p.containsKeyName(key, app))
            return {std::nullopt, QStringLiteral("no key \"%1\" of \"%2\" in %3").arg(key, app, store)};
        return {read(p), {}};
    } catch (const std::exception& e) {
        return {std::nullopt, QString::fromUtf8(e.what())};
    }
}
} // namespace

char* toString(const StoredInteger& s)
{
    // QTest frees the string it is given, so the failure text is copied with qstrdup, just as
    // QTest::toString allocates the value's text.
    return s.value ? QTest::toString(*s.value) : qstrdup(qPrintable(s.failure));
}

char* toString(const StoredText& s)
{
    return s.value ? QTest::toString(*s.value) : qstrdup(qPrintable(s.failure));
}

StoredInteger storedInteger(const QString& store, const QString& app, const QString& key)
{
    // The lambda runs only after readStored has found the key, inside its try block.
    return readStored<std::int32_t>(store, app, key, [&](const Profile& p) { return p.integerWithKey(key, app); });
}

StoredText storedText(const QString& store, const QString& app, const QString& key)
{
    return readStored<QString>(store, app, key, [&](const Profile& p) { return p.elementWithKey(key, app); });
}

FailingWrites::FailingWrites(const QString& condition) : databasePath_(Profile::databasePath())
{
    // Writes start failing at construction. databasePath_ keeps the path taken here, so stop()
    // acts on the same file.
    failWritesWhere(databasePath_, condition);
}

FailingWrites::~FailingWrites()
{
    stop();
}

void FailingWrites::stop()
{
    // std::exchange clears failing_ and returns its old value, so only the first of stop() and the
    // destructor lifts the failures.
    if (!std::exchange(failing_, false))
        return;
    stopFailingWrites(databasePath_);
}

QString failureOf(const std::function<void()>& fn)
{
    // Only std::exception and its subclasses are caught; a normal return gives an empty string.
    try {
        fn();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

/*
 * Implements the named stores over one SQLite database, with every table row matched by the
 * case-folded forms of store, application and key names. Profile keeps its state in Impl: the
 * name, its folded form, the default application and a Connection shared with any profile opened
 * on it. Each read or write goes through rewrapErrors, which calls ensureCurrent and then the SQL,
 * turning database, Unwritable and Refusal failures into one raise naming store, path and action.
 * Writes run inside a WriteTransaction that first restores the store row; Batch holds one such
 * transaction open across calls, and Cursor copies a list of names up front.
 */
#include "profile.h"

#include "accesserror.h"
#include "profilefile.h"
#include "sqlitedatabase.h"


#include <functional>
#include <limits>
#include <optional>

using namespace profilefile;

namespace {

// The one comparison key for all names: its result is bound against the *_folded columns, so
// "Editor" and "EDITOR" reach the same rows.
QString fold(const QString& name)
{
    return name.toCaseFolded();
}

// Gives back whatever fn returns; only the three listed failure kinds are caught, each reworded
// with the store's quoted name, the database path and what was being done, and any other exception
// passes through unchanged.
template <class Fn>
auto rewrapErrorsOf(const Connection& conn, const QString& name, const QString& what, Fn fn)
{
    try {
        return fn();
    } catch (const sqlite::Error& e) {
        raise(QStringLiteral("Profile store %1 in %2: cannot %3: %4")
                  .arg(quoted(name), conn.path(), what, causeOf(e, conn.path())));
    } catch (const Unwritable& u) {
        raise(QStringLiteral("Profile store %1 in %2: cannot %3: %4").arg(quoted(name), conn.path(), what, u.cause));
    } catch (const Refusal& r) {
        raise(QStringLiteral("Profile store %1 in %2: cannot %3: %4; it was left as it is")
                  .arg(quoted(name), conn.path(), what, r.cause));
    }
}

} // namespace

struct Profile::Impl {
    QString name;
    // Computed once in the constructor and bound as ?1 in every statement, so all rows are found
    // by folded store name.
    QString folded;
    // Empty until setDefaultApplicationName; a null app argument resolves to it through
    // appOrDefault.
    QString defaultApp;
    // Shared, not owned alone: a profile opened with sameConnectionAs copies the pointer, so a
    // transaction on it covers both stores.
    std::shared_ptr<Connection> conn;

    sqlite::Database& db() const { return conn->db(); }

    // The application an operation means: the default one for a null name.
    QString appOrDefault(const QString& app) const { return app.isNull() ? defaultApp : app; }

    // Runs fn on the file as it is now, turning a failure of the database
    // or the file into the layer's error with what was being done.
    template <class Fn>
    auto rewrapErrors(const QString& what, Fn fn) const
    {
        // ensureCurrent runs inside the guarded call, so a failure there is reworded like one of
        // fn itself.
        return rewrapErrorsOf(*conn, name, what, [&] {
            conn->ensureCurrent(name);
            return fn();
        });
    }

    // An empty name never reaches the store.
    void requireNames(const QString& app, const QString* key, const QString& what) const
    {
        // A null key pointer skips the key check, as deleting a whole application does.
        if (app.isEmpty())
            raise(QStringLiteral("Profile store %1: cannot %2: no application name given").arg(quoted(name), what));
        if (key && key->isEmpty())
            raise(QStringLiteral("Profile store %1: cannot %2: no key name given").arg(quoted(name), what));
    }

    // isInteger tells which of number or text holds the value; the other stays at its default.
    struct Value {
        bool isInteger;
        std::int64_t number;
        QString text;
    };

    // The key's value, or nothing when the application or key is missing.
    std::optional<Value> lookup(const QString& key, const QString& app) const
    {
        // Empty names return nothing without touching the database, leaving raiseMissing to word
        // the error.
        if (app.isEmpty() || key.isEmpty())
            return std::nullopt;
        return rewrapErrors(QStringLiteral("read key %1 of application %2").arg(quoted(key), quoted(app)),
                       [&]() -> std::optional<Value> {
                           sqlite::Statement st(db(), "SELECT value FROM entry "
                                                     "WHERE store_folded = ?1 AND "
                                                     "application_folded = ?2 AND key_folded = ?3");
                           st.bind(1, folded).bind(2, fold(app)).bind(3, fold(key));
                           if (!st.step())
                               return std::nullopt;
                           // The stored value's own type decides, not the entry's type column.
                           if (st.isInteger(0))
                               return Value {true, st.integer(0), {}};
                           return Value {false, 0, st.text(0)};
                       });
    }

    // One more query separates a missing application from a missing key, so the message names the
    // part that is absent.
    [[noreturn]] void raiseMissing(const QString& key, const QString& app, const Profile& p) const
    {
        if (!p.containsApplication(app))
            raise(QStringLiteral("Profile store %1: no application %2").arg(quoted(name), quoted(app)));
        raise(QStringLiteral("Profile store %1: application %2 has no key %3")
                  .arg(quoted(name), quoted(app), quoted(key)));
    }

    // Makes sure the store has its row; done inside every write so that a
    // store deleted while this object was open comes back with the write.
    void ensureStore()
    {
        // On a folded-name clash the existing row stays, keeping the store's name as first
        // written.
        sqlite::Statement st(db(), "INSERT INTO store(name, folded) VALUES (?1, ?2) "
                                  "ON CONFLICT(folded) DO NOTHING");
        st.bind(1, name).bind(2, folded).run();
    }

    void put(const QString& key, const QString& app, const char* type,
             const std::function<void(sqlite::Statement&)>& bindValue)
    {
        const QString a = appOrDefault(app);
        const QString what = QStringLiteral("write key %1 of application %2").arg(quoted(key), quoted(a));
        requireNames(a, &key, what);
        rewrapErrors(what, [&] {
            // The transaction opens before ensureStore so the store row and the entry commit
            // together or not at all.
            WriteTransaction tx(*conn, name);
            ensureStore();
            // A new key of an existing application takes the application's
            // name as first written; a replaced key keeps its own.
            sqlite::Statement st(db(), R"(
                INSERT INTO entry(store, application, key, type, value,
                                  store_folded, application_folded, key_folded)
                VALUES ((SELECT name FROM store WHERE folded = ?1),
                        coalesce((SELECT application FROM entry
                                  WHERE store_folded = ?1 AND application_folded = ?2
                                  LIMIT 1), ?4),
                        ?5, ?6, ?7, ?1, ?2, ?3)
                ON CONFLICT(store_folded, application_folded, key_folded)
                DO UPDATE SET type = excluded.type, value = excluded.value)");
            // ?1 to ?3 are the folded store, application and key, ?4 and ?5 the names as given;
            // for example, with "Editor" stored, writing under "EDITOR" finds "Editor" through
            // coalesce and stores that spelling.
            st.bind(1, folded).bind(2, fold(a)).bind(3, fold(key)).bind(4, a).bind(5, key);
            st.bind(6, QString::fromLatin1(type));
            // The caller's value goes into ?7 only, with the type text of ?6 saying which kind it
            // is.
            bindValue(st);
            st.run();
            tx.commit();
        });
    }

    QStringList names(const char* sql, const QString& app, const QString& what) const
    {
        return rewrapErrors(what, [&] {
            sqlite::Statement st(db(), sql);
            st.bind(1, folded);
            // ?2 is bound only for a key list; the application query uses ?1 alone.
            if (!app.isNull())
                st.bind(2, fold(app));
            QStringList result;
            while (st.step())
                result.append(st.text(0));
            return result;
        });
    }
};

Profile::Profile(const QString& name) : Profile(name, nullptr) {}

Profile::Profile(const QString& name, const Profile& sameConnectionAs) : Profile(name, &sameConnectionAs) {}

Profile::Profile(const QString& name, const Profile* sameConnectionAs) : d(std::make_unique<Impl>())
{
    d->name = name;
    d->folded = fold(name);
    // The fields are set first, but nothing is opened for an empty name.
    if (name.isEmpty())
        raise(QStringLiteral("Cannot open a profile store without a name"));
    // Same connection, so a Batch on either profile holds the writes of both.
    if (sameConnectionAs)
        d->conn = sameConnectionAs->d->conn;
    else
        d->conn = connect(name);
    // A store that already exists needs no write, so opening it takes no write transaction.
    d->rewrapErrors(QStringLiteral("create the store"), [&] {
        {
            // Gone before the write, which may open the connection afresh.
            sqlite::Statement exists(d->db(), "SELECT 1 FROM store WHERE folded = ?1");
            exists.bind(1, d->folded);
            if (exists.step())
                return;
        }
        WriteTransaction tx(*d->conn, d->name);
        d->ensureStore();
        tx.commit();
    });
}

Profile::~Profile() = default;

const QString& Profile::name() const
{
    return d->name;
}

bool Profile::containsApplication(const QString& app) const
{
    const QString a = d->appOrDefault(app);
    // A null app with no default set resolves to empty and answers false without a query.
    if (a.isEmpty())
        return false;
    return d->rewrapErrors(QStringLiteral("look for application %1").arg(quoted(a)), [&] {
        sqlite::Statement st(d->db(), "SELECT 1 FROM entry WHERE store_folded = ?1 "
                                     "AND application_folded = ?2 LIMIT 1");
        st.bind(1, d->folded).bind(2, fold(a));
        return st.step();
    });
}

bool Profile::containsKeyName(const QString& key, const QString& app) const
{
    const QString a = d->appOrDefault(app);
    if (a.isEmpty() || key.isEmpty())
        return false;
    return d->rewrapErrors(QStringLiteral("look for key %1 of application %2").arg(quoted(key), quoted(a)), [&] {
        sqlite::Statement st(d->db(), "SELECT 1 FROM entry WHERE store_folded = ?1 "
                                     "AND application_folded = ?2 "
                                     "AND key_folded = ?3");
        st.bind(1, d->folded).bind(2, fold(a)).bind(3, fold(key));
        return st.step();
    });
}

std::int32_t Profile::integerWithKey(const QString& key, const QString& app) const
{
    const QString a = d->appOrDefault(app);
    // The resolved name is passed on, so lookup and raiseMissing both see the default application
    // rather than a null one.
    const auto value = d->lookup(key, a);
    if (!value)
        d->raiseMissing(key, a, *this);
    // The Element is built only to share its type and range checks; its text stays empty, which
    // integer() never reads.
    Element e;
    e.store_ = d->name;
    e.app_ = a;
    e.key_ = key;
    e.isInteger_ = value->isInteger;
    e.number_ = value->number;
    return e.integer();
}

std::int32_t Profile::Element::integer() const
{
    if (!isInteger_)
        raise(QStringLiteral("Profile store %1: key %2 of application %3 holds a text, not an "
                             "integer")
                  .arg(quoted(store_), quoted(key_), quoted(app_)));
    // Written by other means than ours: cutting it to 32 bits would read a
    // different number.
    if (number_ < std::numeric_limits<std::int32_t>::min() || number_ > std::numeric_limits<std::int32_t>::max())
        raise(QStringLiteral("Profile store %1: key %2 of application %3 holds %4, beyond a "
                             "32-bit integer")
                  .arg(quoted(store_), quoted(key_), quoted(app_), QString::number(number_)));
    return static_cast<std::int32_t>(number_);
}

QString Profile::Element::text() const
{
    // Integers are rendered in decimal, so 42 reads as "42".
    return isInteger_ ? QString::number(number_) : text_;
}

std::vector<Profile::Element> Profile::elementsOfApplication(const QString& app) const
{
    const QString a = d->appOrDefault(app);
    // An empty resolved name yields an empty list, not an error.
    if (a.isEmpty())
        return {};
    return d->rewrapErrors(QStringLiteral("read the keys of application %1").arg(quoted(a)), [&] {
        sqlite::Statement st(d->db(), "SELECT key, value FROM entry WHERE store_folded = ?1 "
                                     "AND application_folded = ?2 ORDER BY key_folded, key");
        st.bind(1, d->folded).bind(2, fold(a));
        std::vector<Element> elements;
        while (st.step()) {
            Element e;
            e.store_ = d->name;
            e.app_ = a;
            e.key_ = st.text(0);
            // Only the member matching the stored type is filled.
            e.isInteger_ = st.isInteger(1);
            if (e.isInteger_)
                e.number_ = st.integer(1);
            else
                e.text_ = st.text(1);
            elements.push_back(std::move(e));
        }
        return elements;
    });
}

// An integer reads as its decimal text.
QString Profile::elementWithKey(const QString& key, const QString& app) const
{
    const QString a = d->appOrDefault(app);
    const auto value = d->lookup(key, a);
    if (!value)
        d->raiseMissing(key, a, *this);
    return value->isInteger ? QString::number(value->number) : value->text;
}

void Profile::addOrReplaceElementWithKey(const QString& key, std::int32_t value, const QString& app)
{
    // The 32-bit value is widened to 64 bits for binding; it is typed "Integer" so reads convert
    // it back.
    d->put(key, app, "Integer", [&](sqlite::Statement& st) { st.bind(7, std::int64_t {value}); });
}

void Profile::addOrReplaceElementWithKey(const QString& key, const QString& text, const QString& app)
{
    // A null text is stored as an empty one.
    const QString t = text.isNull() ? QStringLiteral("") : text;
    d->put(key, app, "String", [&](sqlite::Statement& st) { st.bind(7, t); });
}

void Profile::deleteElementWithKey(const QString& key, const QString& app)
{
    // Deleting a missing key deletes no row and raises nothing; unlike put, no store row is
    // restored here.
    const QString a = d->appOrDefault(app);
    const QString what = QStringLiteral("delete key %1 of application %2").arg(quoted(key), quoted(a));
    d->requireNames(a, &key, what);
    d->rewrapErrors(what, [&] {
        WriteTransaction tx(*d->conn, d->name);
        sqlite::Statement st(d->db(), "DELETE FROM entry WHERE store_folded = ?1 "
                                     "AND application_folded = ?2 AND key_folded = ?3");
        st.bind(1, d->folded).bind(2, fold(a)).bind(3, fold(key)).run();
        tx.commit();
    });
}

QStringList Profile::deleteElementWithApplication(const QString& app)
{
    const QString a = d->appOrDefault(app);
    const QString what = QStringLiteral("delete application %1").arg(quoted(a));
    d->requireNames(a, nullptr, what);
    return d->rewrapErrors(what, [&] {
        // Read first: a RETURNING clause makes the delete itself slower
        // than reading and deleting together.
        WriteTransaction tx(*d->conn, d->name);
        // Keys are read inside the same transaction as the delete, so the list is exactly what was
        // removed.
        QStringList keys;
        sqlite::Statement read(d->db(), "SELECT key FROM entry WHERE store_folded = ?1 "
                                       "AND application_folded = ?2 ORDER BY key_folded, key");
        read.bind(1, d->folded).bind(2, fold(a));
        while (read.step())
            keys.append(read.text(0));
        sqlite::Statement st(d->db(), "DELETE FROM entry WHERE store_folded = ?1 "
                                     "AND application_folded = ?2");
        st.bind(1, d->folded).bind(2, fold(a)).run();
        tx.commit();
        return keys;
    });
}

void Profile::setDefaultApplicationName(const QString& app)
{
    // Kept as given; an empty name makes null-app writes raise and null-app reads answer empty or
    // false.
    d->defaultApp = app;
}

QString Profile::defaultApplicationName() const
{
    return d->defaultApp;
}

// One name per folded application; where rows spell it differently, the smallest spelling is
// listed.
Profile::Cursor::Cursor(const Profile& profile)
    : names_(profile.d->names("SELECT min(application) FROM entry WHERE store_folded = ?1 "
                              "GROUP BY application_folded "
                              "ORDER BY application_folded, min(application)",
                              QString(), QStringLiteral("list the applications")))
{
}

// pos_ starts at 0, so with an empty resolved name the list stays empty and the cursor is invalid
// from the start.
Profile::Cursor::Cursor(const Profile& profile, const QString& app)
{
    const QString a = profile.d->appOrDefault(app);
    if (a.isEmpty())
        return;
    names_ = profile.d->names("SELECT key FROM entry WHERE store_folded = ?1 "
                              "AND application_folded = ?2 ORDER BY key_folded, key",
                              a, QStringLiteral("list the keys of application %1").arg(quoted(a)));
}

bool Profile::Cursor::setToFirst()
{
    pos_ = 0;
    return isValid();
}

// Stops one past the last name and stays there: repeated calls keep returning false without
// wrapping.
bool Profile::Cursor::setToNext()
{
    if (isValid())
        ++pos_;
    return isValid();
}

bool Profile::Cursor::isValid() const
{
    return pos_ >= 0 && pos_ < names_.size();
}

QString Profile::Cursor::current() const
{
    // Reading an invalid cursor raises rather than indexing past the list.
    if (!isValid())
        raise(QStringLiteral("A profile cursor was read past its last name"));
    return names_.at(pos_);
}

QString Profile::applicationOrKeyAt(const Cursor& cursor) const
{
    return cursor.current();
}

// A distinct type only, so the header can name it as a forward-declared class.
class BatchTransaction : public WriteTransaction {
    using WriteTransaction::WriteTransaction;
};

// The transaction starts as the Batch is made; a failure to begin is reworded like any other
// operation.
Profile::Batch::Batch(Profile& profile) : profile_(profile)
{
    profile_.d->rewrapErrors(QStringLiteral("begin a group of writes"),
                        [&] { tx_ = std::make_unique<BatchTransaction>(*profile_.d->conn, profile_.d->name); });
}

Profile::Batch::~Batch() = default;

void Profile::Batch::commit()
{
    // tx_ is reset after a commit, so calling commit again returns at once.
    if (!tx_)
        return;
    profile_.d->rewrapErrors(QStringLiteral("write a group of writes"), [&] { tx_->commit(); });
    tx_.reset();
}

void Profile::deleteProfile(const QString& name)
{
    if (name.isEmpty())
        raise(QStringLiteral("Cannot delete a profile store without a name"));
    requireNamedDataDirectory(name);
    // Where there is no file there is no store: nothing is made to delete it.
    if (!databaseMayExist()) {
        removeLeftovers();
        return;
    }
    const auto connection = connect(name);
    // The inner scope ends the transaction before removeWhenEmpty runs, which may remove the file
    // under the connection.
    rewrapErrorsOf(*connection, name, QStringLiteral("delete the store"), [&] {
        {
            WriteTransaction tx(*connection, name);
            sqlite::Database& db = connection->db();
            const QString folded = fold(name);
            // Entries go before their store row, both within one transaction.
            sqlite::Statement entries(db, "DELETE FROM entry WHERE store_folded = ?1");
            entries.bind(1, folded).run();
            sqlite::Statement store(db, "DELETE FROM store WHERE folded = ?1");
            store.bind(1, folded).run();
            tx.commit();
        }
        removeWhenEmpty(connection, name);
    });
}

QString Profile::dataDirectory()
{
    return profilefile::dataDirectory();
}

QString Profile::databasePath()
{
    return profilefile::databasePath();
}

// Named persistent stores of applications and keys (text or 32-bit
// integer values), all kept in one SQLite database in the data directory.
//
// Application and key names match without regard to case (Unicode case
// folding) and are kept as first written. An application exists only
// while it holds a key. Failures raise AccessError naming store and cause.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class Profile {
public:
    // Opens the store of that name, creating it empty when missing.
    explicit Profile(const QString& name);
    // Opens the store on the connection of another one, so that a Batch of
    // either holds the writes to both.
    Profile(const QString& name, const Profile& sameConnectionAs);
    ~Profile();
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    // A null QString for app means the default application. Writes and
    // deletes with an empty application or key name raise AccessError;
    // deleting what is not there changes nothing. An integer reads as its
    // decimal text; reading an integer from a text raises AccessError.
    bool containsApplication(const QString& app = QString()) const;
    bool containsKeyName(const QString& key, const QString& app = QString()) const;
    std::int32_t integerWithKey(const QString& key, const QString& app = QString()) const;
    QString elementWithKey(const QString& key, const QString& app = QString()) const;
    void addOrReplaceElementWithKey(const QString& key, std::int32_t value, const QString& app = QString());
    void addOrReplaceElementWithKey(const QString& key, const QString& text, const QString& app = QString());
    void addOrReplaceElementWithKey(const QString& key, const char* text, const QString& app = QString())
    {
        addOrReplaceElementWithKey(key, QString::fromUtf8(text), app);
    }
    void deleteElementWithKey(const QString& key, const QString& app = QString());
    // Deletes the application with all its keys in one write, and gives the
    // names of the keys it held then, in the order of a cursor over them.
    QStringList deleteElementWithApplication(const QString& app = QString());
    void setDefaultApplicationName(const QString& app);
    QString defaultApplicationName() const;

    const QString& name() const;

    // One key of an application with its value, as elementsOfApplication
    // read it.
    class Element {
    public:
        const QString& key() const { return key_; }
        bool isInteger() const { return isInteger_; }
        // Raises AccessError as integerWithKey does: for a text, or for an
        // integer beyond 32 bits.
        std::int32_t integer() const;
        // An integer reads as its decimal text.
        QString text() const;

    private:
        friend class Profile;
        QString store_;
        QString app_;
        QString key_;
        bool isInteger_ = false;
        std::int64_t number_ = 0;
        QString text_;
    };
    // Every key of the application with its value, in one read, in the
    // order of a cursor over its keys; nothing when it does not exist.
    std::vector<Element> elementsOfApplication(const QString& app = QString()) const;

    // Snapshot of the names (applications, or keys of one application)
    // as they stood when the cursor was made, in case-insensitive
    // alphabetical order. It starts on the first name.
    class Cursor {
    public:
        explicit Cursor(const Profile& profile);
        Cursor(const Profile& profile, const QString& app);
        bool setToFirst();
        bool setToNext();
        bool isValid() const;
        QString current() const;

    private:
        QStringList names_;
        qsizetype pos_ = 0;
    };
    QString applicationOrKeyAt(const Cursor& cursor) const;

    // Makes the reads and writes of its lifetime one write transaction, on
    // the profile's connection (every store opened on it): all writes
    // persist at commit(), none if it is destroyed before, and no other
    // program writes in between, so a value read inside can be changed
    // without losing a change made elsewhere. For records that must be
    // written whole.
    class Batch {
    public:
        explicit Batch(Profile& profile);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        void commit();

    private:
        Profile& profile_;
        std::unique_ptr<class BatchTransaction> tx_;
    };

    // Removes the whole store with all its applications and keys. When no
    // store is left, the database file goes with its journal (and the data
    // directory when nothing else is in it); where there is no file nothing
    // is made.
    static void deleteProfile(const QString& name);

    // Data directory ($LEXORIN_DATA_DIR, else $XDG_DATA_HOME/lexorin when
    // that is absolute, else ~/.local/share/lexorin) and the database file
    // in it.
    static QString dataDirectory();
    static QString databasePath();

private:
    Profile(const QString& name, const Profile* sameConnectionAs);

    struct Impl;
    std::unique_ptr<Impl> d;
};

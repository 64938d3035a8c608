#include "history/history_csv.h"
#include "history/history_store.h"
#include "history/record_text.h"
#include "support/core_application.h"
#include "transfer/csv_cell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <memory>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vtr8 {
namespace {

struct Told {
    QStringList messages;
    HistoryStore::Notify notify()
    {
        return [this](const QString& m) { messages << m; };
    }
};

HistoryRecord sample(const QString& note, HistoryOperation op, HistoryResult result,
                     const QDateTime& when)
{
    HistoryRecord r;
    r.started = when;
    r.ended = when.addSecs(14);
    r.program = QStringLiteral("vtr8ctl");
    r.port = QStringLiteral("/dev/pts/7");
    r.note = note;
    r.operation = op;
    r.result = result;
    return r;
}

class HistoryStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureCoreApplication();
        ASSERT_TRUE(dir.isValid());
    }
    QString file(const QString& name = QStringLiteral("h.sqlite")) const
    {
        return dir.filePath(name);
    }
    QTemporaryDir dir;
    Told told;
};

TEST_F(HistoryStoreTest, RecordComesBackWhole)
{
    HistoryRecord r = sample(QStringLiteral("Kotel 3 – výstup"), HistoryOperation::WriteVerify,
                             HistoryResult::Completed, QDateTime::currentDateTime());
    r.firmware = 7;
    r.typeBytes = QByteArray("\x0d\xf9", 2);
    r.messages = {QStringLiteral("Chyba komunikace"), QStringLiteral("řádek, s \"uvozovkami\"\n2")};
    // Code page 1250 bytes with CR LF must come back unchanged, not as text.
    r.configuration = QByteArray("Konfigura\xe8n\xed data pro VTR8:\r\n\r\ndoln\xed mez: -50\r\n");
    r.memoryImage = QByteArray(2048, '\xff');
    r.blocks = {QStringLiteral("36: 01 02"), QStringLiteral("424: 20")};
    r.unit = QStringLiteral("°C");
    r.readings = {{0, 0.12, 0.12, 0.06}, {100, 99.9, -0.1, -0.05}};

    HistoryStore store(file(), told.notify());
    store.add(r);
    ASSERT_EQ(store.pendingCount(), 0);
    std::vector<HistoryRecord> all;
    ASSERT_TRUE(store.records({}, all));
    ASSERT_EQ(all.size(), 1u);
    const std::optional<HistoryRecord> back = store.record(all[0].id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->started, r.started);
    EXPECT_EQ(back->ended, r.ended);
    EXPECT_EQ(back->note, r.note);
    EXPECT_EQ(back->operation, r.operation);
    EXPECT_EQ(back->firmware, 7);
    EXPECT_EQ(back->typeBytes, r.typeBytes);
    EXPECT_EQ(back->messages, r.messages);
    EXPECT_EQ(back->configuration, r.configuration);
    EXPECT_EQ(back->memoryImage, r.memoryImage);
    EXPECT_EQ(back->blocks, r.blocks);
    EXPECT_EQ(back->unit, r.unit);
    ASSERT_EQ(back->readings.size(), 2u);
    EXPECT_DOUBLE_EQ(back->readings[1].value, 99.9);
    EXPECT_DOUBLE_EQ(back->readings[1].spanPercent, -0.05);
    EXPECT_TRUE(told.messages.isEmpty());

    const QByteArray csv = historyCsv(all);
    EXPECT_TRUE(csv.contains(",\"Chyba komunikace | \xc5\x99\xc3\xa1"
                             "dek, s \"\"uvozovkami\"\" 2\","))
        << csv.constData();
    EXPECT_TRUE(csv.contains(",write-verify,completed,Kotel 3"));
}

TEST_F(HistoryStoreTest, FiltersSelectRecords)
{
    HistoryStore store(file(), told.notify());
    const QDate day(2026, 3, 10);
    const QDateTime noon(day, QTime(12, 0));
    store.add(sample(QStringLiteral("Kotel"), HistoryOperation::Write, HistoryResult::Completed,
                     noon.addDays(-1)));
    store.add(
        sample(QStringLiteral("kotel B"), HistoryOperation::Read, HistoryResult::Failed, noon));
    HistoryRecord late = sample(QStringLiteral("Čerpadlo"), HistoryOperation::Write,
                                HistoryResult::Interrupted, noon.addDays(1));
    late.messages = {QStringLiteral("Přerušeno uživatelem")};
    store.add(late);

    struct Case {
        const char* name;
        std::function<void(HistoryFilter&)> set;
        QStringList notes;
    };
    const Case cases[] = {
        {"all", [](HistoryFilter&) {}, {"Kotel", "kotel B", "Čerpadlo"}},
        {"note any case",
         [](HistoryFilter& f) { f.note = QStringLiteral("KOTEL"); },
         {"Kotel", "kotel B"}},
        {"since day", [&](HistoryFilter& f) { f.since = day; }, {"kotel B", "Čerpadlo"}},
        {"until day", [&](HistoryFilter& f) { f.until = day; }, {"Kotel", "kotel B"}},
        {"one day", [&](HistoryFilter& f) { f.since = f.until = day; }, {"kotel B"}},
        {"operation",
         [](HistoryFilter& f) { f.operation = HistoryOperation::Write; },
         {"Kotel", "Čerpadlo"}},
        {"result", [](HistoryFilter& f) { f.result = HistoryResult::Failed; }, {"kotel B"}},
        {"text in messages",
         [](HistoryFilter& f) { f.text = QStringLiteral("uživatel"); },
         {"Čerpadlo"}},
        {"text as result",
         [](HistoryFilter& f) { f.text = QStringLiteral("selhalo"); },
         {"kotel B"}},
    };
    for (const Case& c : cases) {
        HistoryFilter filter;
        c.set(filter);
        std::vector<HistoryRecord> found;
        ASSERT_TRUE(store.records(filter, found));
        QStringList notes;
        for (const HistoryRecord& r : found)
            notes << r.note;
        EXPECT_EQ(notes, c.notes) << c.name;
    }
}

TEST_F(HistoryStoreTest, VersionOneFileKeepsItsRecords)
{
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("v1"));
        db.setDatabaseName(file());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const char* s :
             {"CREATE TABLE records (id INTEGER PRIMARY KEY AUTOINCREMENT, started TEXT NOT NULL,"
              " ended TEXT NOT NULL, program TEXT NOT NULL, port TEXT NOT NULL, operation TEXT NOT"
              " NULL, result TEXT NOT NULL, note TEXT NOT NULL, messages TEXT NOT NULL,"
              " configuration BLOB)",
              "CREATE INDEX records_started ON records(started)",
              "INSERT INTO records (started, ended, program, port, operation, result, note,"
              " messages, configuration) VALUES ('2025-01-02T08:00:00.000Z',"
              " '2025-01-02T08:00:15.000Z', 'vtr8', 'COM1', 'write', 'completed', 'Stará',"
              " '[\"Hotovo\"]', X'6B6F6E660D0A')",
              "PRAGMA user_version = 1"})
            ASSERT_TRUE(q.exec(QString::fromUtf8(s))) << s;
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("v1"));

    HistoryStore store(file(), told.notify());
    store.add(sample(QStringLiteral("Nová"), HistoryOperation::Read, HistoryResult::Completed,
                     QDateTime::currentDateTime()));
    std::vector<HistoryRecord> all;
    ASSERT_TRUE(store.records({}, all, true));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].note, QStringLiteral("Stará"));
    EXPECT_EQ(all[0].messages, QStringList{QStringLiteral("Hotovo")});
    EXPECT_EQ(all[0].configuration, QByteArray("konf\r\n"));
    EXPECT_EQ(all[0].firmware, -1);
    EXPECT_EQ(all[0].started, QDateTime(QDate(2025, 1, 2), QTime(8, 0), Qt::UTC).toLocalTime());
    EXPECT_EQ(all[1].note, QStringLiteral("Nová"));
    EXPECT_TRUE(told.messages.isEmpty()) << told.messages.join('\n').toStdString();
}

// A file as version 2 left it: two equal records (a double click) and one other.
void writeVersionTwoFile(const QString& path)
{
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("v2"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const char* s :
             {"CREATE TABLE records (id INTEGER PRIMARY KEY AUTOINCREMENT, started TEXT NOT NULL,"
              " ended TEXT NOT NULL, program TEXT NOT NULL, port TEXT NOT NULL, operation TEXT NOT"
              " NULL, result TEXT NOT NULL, note TEXT NOT NULL, messages TEXT NOT NULL,"
              " configuration BLOB, firmware INTEGER NOT NULL DEFAULT -1, type_bytes BLOB,"
              " memory_image BLOB, blocks TEXT NOT NULL DEFAULT '[]', readings TEXT NOT NULL"
              " DEFAULT '[]', unit TEXT NOT NULL DEFAULT '')",
              "INSERT INTO records (started, ended, program, port, operation, result, note,"
              " messages, firmware) VALUES ('2025-01-02T08:00:00.000Z', '2025-01-02T08:00:15.000Z',"
              " 'vtr8', 'COM1', 'note', 'completed', 'Dvakrát', '[]', 14)",
              "INSERT INTO records (started, ended, program, port, operation, result, note,"
              " messages, firmware) SELECT started, ended, program, port, operation, result, note,"
              " messages, firmware FROM records",
              "INSERT INTO records (started, ended, program, port, operation, result, note,"
              " messages) VALUES ('2025-01-03T08:00:00.000Z', '2025-01-03T08:00:15.000Z',"
              " 'vtr8ctl', 'COM2', 'read', 'failed', 'Jiný', '[]')",
              "PRAGMA user_version = 2"})
            ASSERT_TRUE(q.exec(QString::fromUtf8(s))) << s;
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("v2"));
}

TEST_F(HistoryStoreTest, VersionTwoFileGainsWhoWhereAndAnIdentity)
{
    writeVersionTwoFile(file());
    HistoryStore store(file(), told.notify());
    store.add(sample(QStringLiteral("Nová"), HistoryOperation::Read, HistoryResult::Completed,
                     QDateTime::currentDateTime()));
    std::vector<HistoryRecord> all;
    ASSERT_TRUE(store.records({}, all));
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].operatorName, QString());
    EXPECT_EQ(all[0].computer, QString());
    EXPECT_EQ(all[0].firmware, 14);
    EXPECT_NE(all[0].uid, all[1].uid);
    EXPECT_FALSE(all[2].uid.isEmpty());
    EXPECT_FALSE(all[3].operatorName.isEmpty());
    EXPECT_EQ(all[3].computer, QSysInfo::machineHostName());
    EXPECT_TRUE(describeRecord(all[3]).contains(QStringLiteral("\npočítač: ") + all[3].computer));
    EXPECT_TRUE(told.messages.isEmpty()) << told.messages.join('\n').toStdString();
}

// Another station's file merged twice, and its old version-2 file merged before and after
// that station's program migrated it: every record once.
TEST_F(HistoryStoreTest, ImportingAnotherStationTwiceAddsEachRecordOnce)
{
    const QString other = file(QStringLiteral("other.sqlite"));
    {
        HistoryStore station(other, told.notify());
        for (const char* note : {"B1", "B2"})
            station.add(sample(QString::fromLatin1(note), HistoryOperation::Write,
                               HistoryResult::Completed, QDateTime::currentDateTime()));
    }
    const QString old = file(QStringLiteral("old.sqlite"));
    writeVersionTwoFile(old);

    HistoryStore store(file(), told.notify());
    store.add(sample(QStringLiteral("A1"), HistoryOperation::Read, HistoryResult::Completed,
                     QDateTime::currentDateTime()));
    struct Step {
        QString source;
        bool migrateFirst;
        int added;
        int known;
    };
    const Step steps[] = {{other, false, 2, 0}, {other, false, 0, 2}, {old, false, 3, 0},
                          {old, false, 0, 3},   {old, true, 0, 3},    {file(), false, 0, 6}};
    for (const Step& s : steps) {
        if (s.migrateFirst) {
            HistoryStore migrating(s.source, told.notify());
            std::vector<HistoryRecord> ignored;
            ASSERT_TRUE(migrating.records({}, ignored));
        }
        HistoryStore::ImportResult result;
        ASSERT_TRUE(store.import(s.source, result)) << told.messages.join('\n').toStdString();
        EXPECT_EQ(result.added, s.added) << s.source.toStdString() << s.migrateFirst;
        EXPECT_EQ(result.known, s.known) << s.source.toStdString() << s.migrateFirst;
    }
    std::vector<HistoryRecord> all;
    ASSERT_TRUE(store.records({}, all));
    EXPECT_EQ(all.size(), 6u);
    HistoryStore::ImportResult none;
    EXPECT_FALSE(store.import(file(QStringLiteral("missing.sqlite")), none));
    EXPECT_TRUE(told.messages.last().startsWith(QStringLiteral("Historii „")));
}

constexpr int perWriter = 100;

// 100 records into one file, as one program would add them.
int writeRecords(const QString& path, int writer)
{
    HistoryStore store(path, {});
    for (int i = 0; i < perWriter; ++i)
        store.add(sample(QStringLiteral("w%1-%2").arg(writer).arg(i, 3, 10, QLatin1Char('0')),
                         HistoryOperation::Write, HistoryResult::Completed,
                         QDateTime::currentDateTime()));
    return store.pendingCount();
}

// Run by ThreeWritersLoseNothing as a program of its own; does nothing otherwise.
TEST(HistoryWriterProcess, WritesItsRecords)
{
    const QStringList job =
        qEnvironmentVariable("VTR8_TEST_HISTORY_WRITER").split(QLatin1Char('|'));
    if (job.size() != 2)
        GTEST_SKIP() << "only as a writer process";
    test::EnsureCoreApplication();
    EXPECT_EQ(writeRecords(job[0], job[1].toInt()), 0);
}

// Two other programs and this one add to the same file at once.
TEST_F(HistoryStoreTest, ThreeWritersLoseNothing)
{
    const QString path = file();
    std::vector<std::unique_ptr<QProcess>> others;
    for (int w = 1; w <= 2; ++w) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VTR8_TEST_HISTORY_WRITER"), path + QStringLiteral("|%1").arg(w));
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=HistoryWriterProcess.*")});
        ASSERT_TRUE(p->waitForStarted());
        others.push_back(std::move(p));
    }
    EXPECT_EQ(writeRecords(path, 0), 0);
    for (auto& p : others) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardOutput().constData();
    }

    HistoryStore reader(path, told.notify());
    std::vector<HistoryRecord> all;
    ASSERT_TRUE(reader.records({}, all));
    ASSERT_EQ(all.size(), 3u * perWriter);
    for (int w = 0; w < 3; ++w) {
        QStringList mine;
        for (const HistoryRecord& r : all)
            if (r.note.startsWith(QStringLiteral("w%1-").arg(w)))
                mine << r.note;
        QStringList sorted = mine;
        sorted.sort();
        EXPECT_EQ(mine.size(), perWriter);
        EXPECT_EQ(mine, sorted) << "writer " << w << " out of order";
    }
    EXPECT_TRUE(told.messages.isEmpty());
}

TEST_F(HistoryStoreTest, UnwritableFileKeepsRecordsAndTellsOnce)
{
    // A plain file where the folder should be: nothing can be created there,
    // even by a superuser.
    QFile blocker(dir.filePath(QStringLiteral("sub")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = dir.filePath(QStringLiteral("sub/h.sqlite"));

    HistoryStore store(path, told.notify(), file(QStringLiteral("spool.sqlite")));
    for (const char* note : {"a", "b"})
        store.add(sample(QString::fromLatin1(note), HistoryOperation::Read,
                         HistoryResult::Completed, QDateTime::currentDateTime()));
    EXPECT_EQ(store.pendingCount(), 2);
    ASSERT_EQ(told.messages.size(), 1);
    EXPECT_TRUE(told.messages[0].startsWith(
        QStringLiteral("Do historie převodů „%1“ nelze zapisovat (").arg(path)))
        << told.messages[0].toStdString();
    EXPECT_TRUE(told.messages[0].contains(QStringLiteral("záznam čeká v souboru")));

    ASSERT_TRUE(QFile::remove(blocker.fileName()));
    store.add(sample(QStringLiteral("c"), HistoryOperation::Read, HistoryResult::Completed,
                     QDateTime::currentDateTime()));
    EXPECT_EQ(store.pendingCount(), 0);
    std::vector<HistoryRecord> all;
    ASSERT_TRUE(store.records({}, all));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].note, QStringLiteral("a"));
    EXPECT_EQ(all[2].note, QStringLiteral("c"));
    ASSERT_EQ(told.messages.size(), 2);
    EXPECT_TRUE(told.messages[1].contains(QStringLiteral("doručeno 2 čekajících")));
}

TEST_F(HistoryStoreTest, DamagedFileIsMovedAsideAndANewOneStarted)
{
    const QByteArray garbage(4096, 'x');
    {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(garbage);
    }
    HistoryStore store(file(), told.notify());
    store.add(sample(QStringLiteral("po"), HistoryOperation::Read, HistoryResult::Completed,
                     QDateTime::currentDateTime()));
    EXPECT_EQ(store.pendingCount(), 0);
    ASSERT_EQ(told.messages.size(), 1);
    EXPECT_TRUE(told.messages[0].startsWith(
        QStringLiteral("Soubor historie „%1“ je poškozen. Byl přesunut na „").arg(file())));
    const QStringList aside =
        QDir(dir.path()).entryList({QStringLiteral("h.sqlite.poskozeny-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(dir.filePath(aside[0]));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), garbage);
    std::vector<HistoryRecord> all;
    ASSERT_TRUE(store.records({}, all));
    ASSERT_EQ(all.size(), 1u);
}

// A damaged page behind an intact header: found on opening, the file moved aside.
TEST_F(HistoryStoreTest, FileDamagedInsideIsMovedAside)
{
    for (const char* where : {"page 2", "last page"}) {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("h.sqlite"));
        {
            HistoryStore store(path, told.notify());
            for (int i = 0; i < 60; ++i) {
                HistoryRecord r = sample(QStringLiteral("před %1").arg(i), HistoryOperation::Backup,
                                         HistoryResult::Completed, QDateTime::currentDateTime());
                r.memoryImage = QByteArray(600, static_cast<char>(i));
                store.add(r);
            }
        }
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_GT(f.size(), 4 * 4096);
            ASSERT_TRUE(f.seek(where == std::string("page 2") ? 4096 : f.size() - 4096));
            f.write(QByteArray(4096, '\x55'));
        }
        told.messages.clear();
        HistoryStore store(path, told.notify());
        store.add(sample(QStringLiteral("po"), HistoryOperation::Read, HistoryResult::Completed,
                         QDateTime::currentDateTime()));
        ASSERT_EQ(told.messages.size(), 1) << where;
        EXPECT_TRUE(told.messages[0].contains(QStringLiteral("je poškozen"))) << where;
        std::vector<HistoryRecord> all;
        ASSERT_TRUE(store.records({}, all)) << where;
        EXPECT_EQ(all.size(), 1u) << where;
        EXPECT_EQ(QDir(folder.path())
                      .entryList({QStringLiteral("h.sqlite.poskozeny-*")}, QDir::Files)
                      .size(),
                  1)
            << where;
    }
}

#ifndef _WIN32
// A link another user planted in a folder everyone may write to is not followed: its
// target stays untouched and the record waits in the spool.
TEST_F(HistoryStoreTest, ForeignLinkInASharedFolderIsNotFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to plant a link owned by another user";
    const QString shared = file(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString victim = file(QStringLiteral("victim.sqlite"));
    const QString link = shared + QStringLiteral("/h.sqlite");
    for (const bool dangling : {true, false}) {
        QFile::remove(link);
        QFile::remove(victim);
        if (!dangling) {
            QFile f(victim);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(QFile::link(victim, link));
        ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
        told.messages.clear();
        HistoryStore store(link, told.notify(), file(QStringLiteral("spool.sqlite")));
        store.add(sample(QStringLiteral("x"), HistoryOperation::Read, HistoryResult::Completed,
                         QDateTime::currentDateTime()));
        EXPECT_EQ(QFile::exists(victim), !dangling);
        EXPECT_EQ(QFileInfo(victim).size(), 0);
        ASSERT_EQ(told.messages.size(), 1);
        EXPECT_TRUE(told.messages[0].contains(QStringLiteral("symbolický odkaz")));
        EXPECT_GE(store.pendingCount(), 1);
    }
}
#endif

TEST(HistoryLocation, AServerOnlyByItsUrlAndNeverWithAPassword)
{
    const struct {
        const char* text;
        bool server;
        const char* display; // the file, or the server's address as shown
        bool refused;
    } cases[] = {
        {"postgresql://novak@db.zavod:5433/historie", true,
         "postgresql://novak@db.zavod:5433/historie", false},
        {"postgres://db.zavod/historie?sslmode=require", true,
         "postgresql://db.zavod:5432/historie", false},
        {"postgresql://novak:tajne@db.zavod/historie", true,
         "postgresql://novak@db.zavod:5432/historie", true},
        {"postgresql://db.zavod/historie?password=tajne", true,
         "postgresql://db.zavod:5432/historie", true},
        {"postgresql:historie", true, "", true},
        {"/tmp/postgresql:x.sqlite", false, "/tmp/postgresql:x.sqlite", false},
        {"C:\\data\\history.sqlite", false, "C:\\data\\history.sqlite", false},
    };
    for (const auto& c : cases) {
        const HistoryLocation l = parseHistoryLocation(QString::fromUtf8(c.text));
        EXPECT_EQ(l.server, c.server) << c.text;
        EXPECT_EQ(!l.error.isEmpty(), c.refused) << c.text;
        if (*c.display) {
            EXPECT_EQ(l.display(), QString::fromUtf8(c.display)) << c.text;
        }
        EXPECT_FALSE(l.display().contains(QStringLiteral("tajne"))) << c.text;
    }
    EXPECT_EQ(parseHistoryLocation(QStringLiteral("postgres://s/h?sslmode=require")).options,
              QStringLiteral("sslmode=require"));
}

TEST(CsvCell, NoCellIsTakenForAFormula)
{
    const struct {
        const char* text;
        char separator;
        const char* cell;
    } cases[] = {
        {"=1+2", ',', "\"'=1+2\""}, {"+420 777", ',', "\"'+420 777\""},
        {"-A1", ',', "\"'-A1\""},   {"@SUM(A1)", ',', "\"'@SUM(A1)\""},
        {"\tx", ',', "\"'\tx\""},   {"\rx", ',', "\"'\rx\""},
        {"-inf", ',', "\"'-inf\""}, {"-12.5", ',', "-12.5"},
        {"1e-30", ',', "1e-30"},    {"Pec \"A\"", ',', "\"Pec \"\"A\"\"\""},
        {"a,b", ',', "\"a,b\""},    {"a,b", ';', "a,b"},
        {"a;b", ';', "\"a;b\""},    {"Kotel 1", ';', "Kotel 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(csvCell(QString::fromUtf8(c.text), QLatin1Char(c.separator)),
                  QString::fromUtf8(c.cell))
            << c.text;

    // A spreadsheet under a decimal comma splits at semicolons.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
    EXPECT_EQ(spreadsheetCsvFormat().separator, QLatin1Char(';'));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(spreadsheetCsvFormat().separator, QLatin1Char(','));
    EXPECT_TRUE(spreadsheetCsvFormat().byteOrderMark);
    QLocale::setDefault(before);
}

TEST(HistoryPath, OptionThenEnvironmentThenDataFolder)
{
    qputenv("VTR8_HISTORY", "/tmp/env.sqlite");
    EXPECT_EQ(historyPath(QStringLiteral("/x/o.sqlite"), false), QStringLiteral("/x/o.sqlite"));
    EXPECT_EQ(historyPath({}, false), QStringLiteral("/tmp/env.sqlite"));
    EXPECT_TRUE(historyPath(QStringLiteral("/x/o.sqlite"), true).isEmpty());
    qunsetenv("VTR8_HISTORY");
    EXPECT_TRUE(historyPath({}, false).endsWith(QStringLiteral("/ZN/VTR8/history.sqlite")));
}

} // namespace
} // namespace vtr8

#include "window_fixture.h"

#include "app/history_window.h"
#include "app/window_history.h"
#include "history/history_identity.h"
#include "history/history_store.h"
#include "link/command_protocol.h"
#include "model/main_window_model.h"
#include "support/simulated_transport.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace vtr8::testing_support {
namespace {

// Transfers from the window's buttons land in the history; the history window
// filters them, compares two and loads one back into the editor.
class HistoryWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        startProgram();
        program->history().setPath(dir.filePath(QStringLiteral("h.sqlite")));
        program->protocol().setTransport(&transport);
        program->protocol().setTiming(test::SteadyTiming());
        showMainWindow();
    }
    void TearDown() override { program.reset(); }

    void write(const char* example)
    {
        ASSERT_TRUE(program->openAtStart(QStringLiteral(VTR8_EXAMPLES_DIR "/") + u(example)));
        ui.confirmAnswers = {true};
        mainWidget<QPushButton>("Poslat")->click();
        ASSERT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u(" | ")).toStdString();
    }

    QTemporaryDir dir;
    test::SimulatedTransport transport;
};

TEST_F(HistoryWindowTest, FiltersComparesAndLoadsARecordedConfiguration)
{
    write("pt100-linearized.txt");
    write("thermocouple-k-near-cold-junction.txt");
    mainWidget<QPushButton>("Precist")->click();
    ASSERT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u(" | ")).toStdString();

    // "Protokol" verifies the transmitter against the last write it finds in the history.
    const QString pdf = dir.filePath(QStringLiteral("protokol.pdf"));
    ui.saveFileAnswers = {pdf};
    program->ProtokolClick();
    ASSERT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u(" | ")).toStdString();
    QFile saved(pdf);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().startsWith("%PDF"));

    program->HistorieClick();
    HistoryWindow* window = program->historyWindow();
    ASSERT_NE(window, nullptr);
    HistoryTableModel& table = window->tableModel();
    ASSERT_EQ(table.rowCount(), 4);
    const auto cell = [&](int row, int column) {
        return table.data(table.index(row, column), Qt::DisplayRole).toString();
    };
    EXPECT_EQ(cell(0, HistoryTableModel::Operation), u("zápis"));
    EXPECT_EQ(cell(2, HistoryTableModel::Operation), u("čtení"));
    EXPECT_EQ(cell(2, HistoryTableModel::Result), u("dokončeno"));
    // The report's own verification is recorded too.
    EXPECT_EQ(cell(3, HistoryTableModel::Operation), u("ověření"));
    EXPECT_EQ(cell(3, HistoryTableModel::Result), u("dokončeno"));

    auto* operation = window->findChild<QComboBox*>(QStringLiteral("Operace"));
    operation->setCurrentIndex(operation->findText(u("čtení")));
    EXPECT_EQ(table.rowCount(), 1);
    operation->setCurrentIndex(0);
    auto* text = window->findChild<QLineEdit*>(QStringLiteral("HledatText"));
    text->setText(QStringLiteral("nic takového"));
    EXPECT_EQ(table.rowCount(), 0);
    text->clear();
    ASSERT_EQ(table.rowCount(), 4);

    window->selectRows({0, 1});
    const QString compared = window->shownText();
    EXPECT_TRUE(compared.contains(u("vstup: odporový teploměr Pt100 → termočlánek K\n")))
        << compared.toStdString();
    EXPECT_TRUE(compared.contains(u("dolní mez: -50 → 0\n"))) << compared.toStdString();

    window->selectRows({0});
    EXPECT_TRUE(window->shownText().contains(u("konfigurace:\nKonfigurační data pro VTR8:")));
    window->findChild<QPushButton*>(QStringLiteral("NacistDoEditoru"))->click();
    EXPECT_EQ(program->model().Vstup.text, u("odporový teploměr Pt100"));
    EXPECT_EQ(program->model().Pocatek.text, QStringLiteral("-50"));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u(" | ")).toStdString();
}

TEST_F(HistoryWindowTest, DeclinedWriteLeavesNoRecordAndFailedReadIsRecorded)
{
    ASSERT_TRUE(program->openAtStart(QStringLiteral(VTR8_EXAMPLES_DIR "/pt100-linearized.txt")));
    ui.confirmAnswers = {false};
    mainWidget<QPushButton>("Poslat")->click();
    program->protocol().setTransport(nullptr);
    program->protocol().session().setDevicePath(dir.filePath(QStringLiteral("no-such-port")));
    mainWidget<QPushButton>("Precist")->click();

    std::vector<HistoryRecord> records;
    ASSERT_TRUE(program->history().store().records({}, records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].operation, HistoryOperation::Read);
    EXPECT_EQ(records[0].result, HistoryResult::Failed);
    EXPECT_EQ(records[0].messages, ui.messages);
    EXPECT_FALSE(records[0].messages.isEmpty());
}

// The editor keeps its configuration and note when a unit holds none: the record of that read
// takes neither, so it neither shows nor identifies the unit by another transmitter's.
TEST_F(HistoryWindowTest, ReadOfABlankUnitRecordsNoConfigurationAndNoNote)
{
    ASSERT_TRUE(program->openAtStart(QStringLiteral(VTR8_EXAMPLES_DIR "/pt100-linearized.txt")));
    program->model().setText(program->model().EditUzPozn, QStringLiteral("kotel A"));
    mainWidget<QPushButton>("Precist")->click();
    EXPECT_EQ(ui.messages, QStringList{u("Převodník neobsahuje platnou konfiguraci.")});
    EXPECT_EQ(program->model().Vstup.text, u("odporový teploměr Pt100"));

    std::vector<HistoryRecord> records;
    ASSERT_TRUE(program->history().store().records({}, records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].operation, HistoryOperation::Read);
    EXPECT_EQ(records[0].result, HistoryResult::Completed);
    EXPECT_TRUE(records[0].configuration.isEmpty());
    EXPECT_TRUE(records[0].note.isEmpty());

    // Nor does a commissioning report describe the unit by the editor's configuration.
    const QString pdf = dir.filePath(QStringLiteral("protokol.pdf"));
    ui.saveFileAnswers = {pdf};
    program->ProtokolClick();
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(HistoryWindowTest, CheckRecordsItsReadingsAtTheReferences)
{
    write("pt100-linearized.txt");
    // An edit not saved yet: the check reads into its own value and leaves it.
    MainWindowModel& model = program->model();
    model.userEdit(model.Konec, u("180"));
    ASSERT_TRUE(model.KonecExit());
    transport.transmitter().options().input = 50.02;
    ui.confirmAnswers = {true, true};
    EXPECT_TRUE(program->history().runCheck({0, 50}));
    EXPECT_EQ(model.Konec.text, u("180"));
    EXPECT_EQ(ui.messages,
              QStringList{u("vstup -50.000 °C: údaj 50.020 °C, odchylka 100.020 °C (50.010 % "
                            "rozpětí)\nvstup 50.000 °C: údaj 50.020 °C, odchylka 0.020 °C "
                            "(0.010 % rozpětí)")});
    std::vector<HistoryRecord> records;
    ASSERT_TRUE(program->history().store().records({}, records));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].operation, HistoryOperation::Check);
    EXPECT_EQ(records[1].result, HistoryResult::Completed);
    ASSERT_EQ(records[1].readings.size(), 2u);
    EXPECT_NEAR(records[1].readings[1].deviation, 0.02, 1e-4);
    EXPECT_EQ(records[1].unit, u("°C"));
    // The record names what the transmitter holds, not the edit.
    records.clear();
    ASSERT_TRUE(program->history().store().records({}, records, true));
    EXPECT_TRUE(records[1].configuration.contains("mez: 150\r\n"));
}

// The shown records to CSV and to a PDF list, another station's file merged once, and
// "Databáze" moved to another file; a password in the address is refused and never kept.
TEST_F(HistoryWindowTest, ExportsPrintsMergesAndMovesToAnotherDatabase)
{
    write("pt100-linearized.txt");
    mainWidget<QPushButton>("Precist")->click();
    program->HistorieClick();
    HistoryWindow* window = program->historyWindow();
    ASSERT_NE(window, nullptr);
    auto* operation = window->findChild<QComboBox*>(QStringLiteral("Operace"));
    operation->setCurrentIndex(operation->findText(u("čtení")));
    ASSERT_EQ(window->tableModel().rowCount(), 1);
    EXPECT_FALSE(
        window->tableModel()
            .data(window->tableModel().index(0, HistoryTableModel::Computer), Qt::DisplayRole)
            .toString()
            .isEmpty());

    const QString csv = dir.filePath(QStringLiteral("shown.csv"));
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    ui.saveFileAnswers = {csv, pdf};
    window->ExportCsvClick();
    window->TiskPdfClick();
    ASSERT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u(" | ")).toStdString();
    QFile csvFile(csv);
    ASSERT_TRUE(csvFile.open(QIODevice::ReadOnly));
    const QByteArray csvBytes = csvFile.readAll();
    EXPECT_TRUE(csvBytes.startsWith("\xEF\xBB\xBFid,start,")) << csvBytes.constData();
    EXPECT_EQ(csvBytes.count('\n'), 2); // the header and the one read shown
    QFile pdfFile(pdf);
    ASSERT_TRUE(pdfFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdfFile.readAll().startsWith("%PDF"));

    // Another station: two records, merged twice.
    const QString other = dir.filePath(QStringLiteral("other.sqlite"));
    {
        HistoryStore station(other, {});
        for (const char* note : {"jinde 1", "jinde 2"}) {
            HistoryRecord r;
            r.started = r.ended = QDateTime::currentDateTime();
            r.note = QString::fromLatin1(note);
            station.add(r);
        }
    }
    operation->setCurrentIndex(0);
    ui.openFileAnswers = {other, other};
    window->SloucitClick();
    window->SloucitClick();
    EXPECT_EQ(ui.messages, (QStringList{u("Přidáno záznamů: 2, už v historii bylo: 0."),
                                        u("Přidáno záznamů: 0, už v historii bylo: 2.")}));
    EXPECT_EQ(window->tableModel().rowCount(), 4);
    ui.messages.clear();

    auto* location = window->findChild<QLineEdit*>(QStringLiteral("Databaze"));
    location->setText(QStringLiteral("postgresql://novak:tajne@server:5432/historie"));
    window->PouzitDatabaziClick();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_FALSE(ui.messages[0].contains(QStringLiteral("tajne")));
    EXPECT_TRUE(savedHistoryLocation().isEmpty());
    EXPECT_EQ(window->tableModel().rowCount(), 4);

    location->setText(other);
    window->PouzitDatabaziClick();
    EXPECT_EQ(savedHistoryLocation(), other);
    EXPECT_EQ(program->history().store().path(), other);
    EXPECT_EQ(window->tableModel().rowCount(), 2);
    setSavedHistoryLocation({});

    // The name entered once in "Obsluha" goes with every later record of this computer.
    auto* who = window->findChild<QLineEdit*>(QStringLiteral("Obsluha"));
    who->setText(u("Jan Novák"));
    emit who->editingFinished();
    mainWidget<QPushButton>("Precist")->click();
    std::vector<HistoryRecord> records;
    ASSERT_TRUE(program->history().store().records({}, records));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records.back().operatorName, u("Jan Novák"));
    setHistoryOperator({});
}

} // namespace
} // namespace vtr8::testing_support

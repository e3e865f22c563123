/*
 * Tests the per-printer calibration store and the dialogs that edit it. PrinterCalibrationFile
 * keeps, for each printer name, an offset to the right and down in millimetres and a scale across
 * and down in percent. The first tests use it directly: names match whatever their case, refused
 * values and names leave the file's bytes as they were, and a damaged entry reads as no
 * calibration. PrintDialogAdjust drives the print dialog instead: its Adjust button opens
 * PrinterAdjustDialog through a scripted modal runner, which checks the values shown, enters new
 * ones and accepts or cancels; the file is then read back.
 */
#include "platform/errors/AppError.h"
#include "report/preview/PrintDialog.h"
#include "report/preview/PrinterAdjustDialog.h"
#include "report/printer/PrinterCalibrationFile.h"
#include "support/QtPrinters.h"
#include "support/ScopedLocale.h"
#include "support/ScriptedModalRunner.h"
#include "support/TestFiles.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace shelvix::report {

// Lets gtest print a calibration as its four values, in the order offsetX, offsetY, scaleX,
// scaleY, when a comparison fails.
void PrintTo(const PrinterCalibration& c, std::ostream* os)
{
    *os << "{" << c.offsetX << ", " << c.offsetY << ", " << c.scaleX << ", " << c.scaleY << "}";
}

namespace {

const QString Printer = QStringLiteral("ShelfPrinter");

class PrinterCalibrationTest : public ::testing::Test
{
protected:
    // The file lies in a subfolder of a temporary directory that is new for each test, and that
    // subfolder does not exist at first, so the first write has to create it.
    QString fileName() const { return dir.filePath(QStringLiteral("Shelvix/printers.ini")); }
    QTemporaryDir dir;
};

TEST_F(PrinterCalibrationTest, KeepsEachPrintersValuesApart)
{
    PrinterCalibrationFile file(fileName());
    EXPECT_TRUE(file.read(Printer).isNone()); // no file yet
    {
        // A decimal comma in the regional settings leaves the file's points alone.
        test::ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
        // The check on the file's text below then finds 1.5 written with a point, not 1,5.
        file.write(Printer, {1.5, -0.8, 100.2, 100.2});
    }
    // These four numbers are exactly the bounds named in the refusal messages: -10 to 10 mm and 95
    // to 105 %.
    file.write(QStringLiteral("Office"), {-10, 10, 95, 105}); // the limits themselves are taken
    EXPECT_EQ(file.read(Printer), (PrinterCalibration{1.5, -0.8, 100.2, 100.2}));
    EXPECT_EQ(file.read(QStringLiteral("shelfprinter")), file.read(Printer)); // as CUPS matches
    EXPECT_EQ(file.read(QStringLiteral("Office")), (PrinterCalibration{-10, 10, 95, 105}));
    EXPECT_TRUE(file.read(QStringLiteral("Other")).isNone());
    // The key and value are looked for in the raw text, and either line ending is accepted.
    EXPECT_TRUE(test::TestFiles::read(fileName()).contains("OffsetRightMm=1.5\r\n") ||
                test::TestFiles::read(fileName()).contains("OffsetRightMm=1.5\n"))
        << test::TestFiles::read(fileName()).toStdString();

    // Writing a default calibration removes the printer's entry and leaves the other printer's
    // entry in place.
    file.write(Printer, {});
    EXPECT_TRUE(file.read(Printer).isNone());
    EXPECT_FALSE(file.read(QStringLiteral("Office")).isNone());
}

TEST_F(PrinterCalibrationTest, RefusesValuesOutOfRangeAndKeepsTheFile)
{
    // NaN and infinity are refused like any other value outside the range, and the messages print
    // them as nan and inf.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        PrinterCalibration values;
        const char* error;
    } cases[] = {
        {{10.01, 0, 100, 100}, "The offset to the right must be from -10 to 10 mm, not 10.01"},
        {{0, -12, 100, 100}, "The offset down must be from -10 to 10 mm, not -12"},
        {{0, 0, 94.9, 100}, "The scale across must be from 95 to 105 %, not 94.9"},
        {{0, 0, 100, 105.5}, "The scale down must be from 95 to 105 %, not 105.5"},
        {{nan, 0, 100, 100}, "The offset to the right must be from -10 to 10 mm, not nan"},
        {{0, 0, 100, std::numeric_limits<double>::infinity()},
         "The scale down must be from 95 to 105 %, not inf"},
    };
    PrinterCalibrationFile file(fileName());
    // A valid entry is written first, so the file's bytes can be compared once every refused write
    // has been tried.
    file.write(Printer, {1, 1, 101, 101});
    const QByteArray before = test::TestFiles::read(fileName());
    for (const auto& c : cases) {
        try {
            file.write(Printer, c.values);
            // Reached only when the write did not throw.
            ADD_FAILURE() << "taken: " << c.error;
        } catch (const platform::AppError& error) {
            EXPECT_EQ(error.message(), QString::fromLatin1(c.error));
        }
    }
    // A name that is empty, starts with a space, or holds ']' or a newline is refused, even with a
    // default calibration that would only remove an entry.
    for (const char* name : {"", " ShelfPrinter", "Shelf]Printer", "Shelf\nPrinter"})
        EXPECT_THROW(file.write(QString::fromLatin1(name), {}), platform::AppError) << name;
    // No refused write, whether refused for its values or for its name, changed a byte of the
    // file.
    EXPECT_EQ(test::TestFiles::read(fileName()), before);
}

TEST_F(PrinterCalibrationTest, ADamagedEntryIsNoCalibration)
{
    // A complete, well-formed entry with all four keys. Each case damages a copy of it in one way;
    // left(30) keeps the first line and cuts the second after its key, before the '='.
    const QByteArray whole = "OffsetRightMm=1.5\nOffsetDownMm=-0.8\nScaleAcrossPercent=100.2\n"
                             "ScaleDownPercent=100.2\n";
    const struct
    {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"a value not a number", QByteArray(whole).replace("-0.8", "abc")},
        {"a decimal comma", QByteArray(whole).replace("1.5", "1,5")},
        {"a value out of range", QByteArray(whole).replace("100.2\nScaleDown", "120\nScaleDown")},
        {"a value missing", QByteArray(whole).replace("ScaleDownPercent=100.2\n", "")},
        {"a value empty", QByteArray(whole).replace("-0.8", "")},
        {"cut off in the middle", whole.left(30)},
        {"not text", QByteArray("\x00\xff\x13[\x80\x01=", 8) + whole},
    };
    // The damaged entry follows a good one for Office, so the test shows that one bad section does
    // not spoil the rest of the file.
    const QByteArray other = "[Office]\n" + whole;
    // The folder is made here because the file is written directly rather than through
    // PrinterCalibrationFile.
    QDir().mkpath(dir.filePath(QStringLiteral("Shelvix")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestFiles::write(fileName(), other + "[ShelfPrinter]\n" + c.text);
        // A new PrinterCalibrationFile for each case, so it reads the damaged text just written.
        PrinterCalibrationFile file(fileName());
        EXPECT_TRUE(file.read(Printer).isNone());
        // The other printer's entry still counts, and the damaged one is written anew.
        EXPECT_EQ(file.read(QStringLiteral("Office")),
                  (PrinterCalibration{1.5, -0.8, 100.2, 100.2}));
        // Writing over the damaged entry works and reads back, so a bad entry never blocks a new
        // calibration.
        file.write(Printer, {0.5, 0, 100, 100});
        EXPECT_EQ(file.read(Printer), (PrinterCalibration{0.5, 0, 100, 100}));
    }
}

// The print dialog with a printer "ShelfPrinter" chosen, its Adjust answered by script.
class PrintDialogAdjust : public PrinterCalibrationTest
{
protected:
    // The Adjust dialog runs through the scripted runner instead of a modal loop, and the print
    // dialog is pointed at the test's file. The printer box gets the one name and selects it,
    // because Adjust acts on the chosen printer.
    void SetUp() override
    {
        dialog.setModalRunner(modals);
        dialog.setCalibrationFile(fileName());
        auto* printer = dialog.findChild<QComboBox*>(QStringLiteral("printer"));
        printer->addItem(Printer);
        printer->setCurrentText(Printer);
    }

    void pressAdjust() { dialog.findChild<QPushButton*>(QStringLiteral("adjustPrinter"))->click(); }

    static void set(QDialog& adjust, const char* name, double value)
    {
        adjust.findChild<QDoubleSpinBox*>(QString::fromLatin1(name))->setValue(value);
    }
    static double shown(QDialog& adjust, const char* name)
    {
        return adjust.findChild<QDoubleSpinBox*>(QString::fromLatin1(name))->value();
    }

    test::ScriptedModalRunner modals;
    PrintDialog dialog{1, true, QString()};
};

TEST_F(PrintDialogAdjust, ShowsAndKeepsTheChosenPrintersCalibration)
{
    PrinterCalibrationFile(fileName()).write(Printer, {0.5, 0.25, 99.5, 100.5});
    // Runs in place of the modal Adjust dialog. It sees the stored values loaded into the spin
    // boxes, enters new ones and accepts, and hands the dialog's result back as the runner's
    // answer.
    modals.onNext([](QDialog& adjust) {
        EXPECT_EQ(shown(adjust, "offsetX"), 0.5);
        EXPECT_EQ(shown(adjust, "offsetY"), 0.25);
        EXPECT_EQ(shown(adjust, "scaleX"), 99.5);
        EXPECT_EQ(shown(adjust, "scaleY"), 100.5);
        set(adjust, "offsetX", 1.5);
        set(adjust, "offsetY", -0.8);
        set(adjust, "scaleX", 100.2);
        set(adjust, "scaleY", 100.2);
        adjust.accept(); // OK
        return adjust.result();
    });
    pressAdjust();
    // Exactly one modal was shown, and it was the adjust dialog.
    EXPECT_EQ(modals.shown(), std::vector<QString>{QStringLiteral("PrinterAdjustDialog")});
    EXPECT_EQ(PrinterCalibrationFile(fileName()).read(Printer),
              (PrinterCalibration{1.5, -0.8, 100.2, 100.2}));
}

TEST_F(PrintDialogAdjust, RefusesAValueOutOfRangeWithItsReason)
{
    modals.onNext([](QDialog& adjust) {
        set(adjust, "offsetY", 12);
        adjust.accept(); // OK: refused, the dialog stays open
        // The accept with 12 mm was refused. The result stays Rejected, and the message names the
        // range and the value, ending with a full stop, unlike the message the file itself throws.
        EXPECT_EQ(adjust.result(), QDialog::Rejected);
        EXPECT_EQ(static_cast<PrinterAdjustDialog&>(adjust).error(),
                  QStringLiteral("The offset down must be from -10 to 10 mm, not 12."));
        set(adjust, "offsetY", -1);
        adjust.accept();
        // The accept with -1 clears the error. The other three boxes kept their defaults, so the
        // saved entry is 0, -1, 100, 100.
        EXPECT_EQ(static_cast<PrinterAdjustDialog&>(adjust).error(), QString());
        return adjust.result();
    });
    pressAdjust();
    EXPECT_EQ(PrinterCalibrationFile(fileName()).read(Printer),
              (PrinterCalibration{0, -1, 100, 100}));

    // Cancel keeps nothing.
    modals.onNext([](QDialog& adjust) {
        set(adjust, "offsetY", 3);
        // Returning Rejected without accepting stands for Cancel, so the file still holds -1 from
        // before, not 3.
        return int(QDialog::Rejected);
    });
    pressAdjust();
    EXPECT_EQ(PrinterCalibrationFile(fileName()).read(Printer).offsetY, -1);
}

TEST_F(PrintDialogAdjust, CalibrationPagePrintsOnTheChosenPrinter)
{
    auto* button = dialog.findChild<QPushButton*>(QStringLiteral("calibrationPage"));
    EXPECT_TRUE(button->isHidden()); // until someone can print it
    QStringList printed;
    // Setting a callback is what shows the button. Each click calls the callback with the chosen
    // printer's name.
    dialog.setCalibrationPagePrinter([&](const QString& printer) { printed << printer; });
    EXPECT_FALSE(button->isHidden());
    button->click();
    EXPECT_EQ(printed, QStringList{Printer});
}

} // namespace

} // namespace shelvix::report

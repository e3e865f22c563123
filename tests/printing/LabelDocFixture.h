/*
 * Gives each test its own temporary program folder with Reports/Misc and a scripted UI that
 * records message boxes. Helpers build the label print dialog on that folder, then read back
 * Report.ini, the listed templates and the texts of the shown boxes.
 */
#pragma once

#include "platform/ini/IniFile.h"
#include "printing/dlg_LabelDoc.h"
#include "support/ScriptedUi.h"
#include "support/TestFiles.h"

#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace shelvix {

// A temporary program folder with Reports/Misc and a label print dialog on it.
class LabelDocFixture : public ::testing::Test
{
protected:
    LabelDocFixture()
    {
        appPath = dir.path() + "/";
        QDir().mkpath(appPath + "Reports/Misc");
    }

    TdlgLabelDoc& open(int labelFormat = 3)
    {
        // Each call replaces and destroys the previous dialog, so a test can open the same folder
        // again. The default format 3 matches the section that stored() reads.
        dialog = std::make_unique<TdlgLabelDoc>(ui.services, LabelDocContext{appPath, labelFormat});
        return *dialog;
    }

    void giveReportIni(const QByteArray& text)
    {
        test::TestFiles::write(appPath + "Report.ini", text);
    }
    QString reportIni() const { return appPath + "Report.ini"; }
    QString misc(const QString& name) const { return appPath + "Reports/Misc/" + name; }
    QString stored(const QString& key) const
    {
        return platform::IniFile(reportIni()).readString("Re-Print Shelf Label 03", key, "<none>");
    }

    QStringList entries() const
    {
        QStringList texts;
        for (int i = 0; i < dialog->CBoxReport->count(); ++i)
            texts << dialog->CBoxReport->itemText(i);
        return texts;
    }

    QStringList shownTexts() const
    {
        QStringList texts;
        for (const auto& message : ui.messages.shown())
            texts << message.text;
        return texts;
    }

    QTemporaryDir dir;
    QString appPath;
    test::ScriptedUi ui;
    std::unique_ptr<TdlgLabelDoc> dialog;
};

} // namespace shelvix

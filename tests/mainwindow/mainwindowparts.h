#pragma once

#include "core/errorreport.h"
#include "core/progress.h"
#include "core/scriptedmessages.h"
#include "cropmix/tdgcropmix.h"
#include "cropmix/tfrmcropmix.h"
#include "data/connection.h"
#include "data/memtable.h"
#include "data/tableview.h"
#include "data/tdmirrigation.h"
#include "engine/tdmscenarios.h"
#include "mainwindow/tfrmmain.h"

#include <QApplication>
#include <QPushButton>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace fl::test {

/// The data modules and the main window of the main window tests, made in
/// the program's order and released in the reverse one.
class MainWindowParts {
public:
    /// The modules on @p connection (the irrigation module must start
    /// completely, or the test fails) and the error report, logged in
    /// @p errorLog. Call it in ASSERT_NO_FATAL_FAILURE.
    void makeModules(Connection& connection, ScriptedMessages& messages, ProgressFactory& progress,
                     const QString& errorLog) {
        irrigation = std::make_unique<TdmIrrigation>(connection, messages);
        ASSERT_TRUE(irrigation->startCompleted()) << messages.texts().join('\n').toStdString();
        scenarios = std::make_unique<TdmScenarios>(connection, messages, progress);
        report = std::make_unique<ErrorReport>(messages, errorLog);
    }

    /// The main window on the modules, shown and active.
    void showMain(ScriptedMessages& messages) {
        main = std::make_unique<TfrmMain>(*irrigation, *scenarios, messages, *report);
        main->show();
        QApplication::setActiveWindow(main.get());
        QApplication::processEvents();
    }

    /// Releases the window and the modules; a busy cursor left behind is
    /// taken back.
    void releaseParts() {
        main.reset();
        report.reset();
        scenarios.reset();
        irrigation.reset();
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    /// The crop mix editor's OK on mix mixId with its first two crops at
    /// these shares, as the crop mix page opens and saves it.
    void saveMixShares(int mixId, double first, double second) {
        TfrmCropMix& mixes = *main->frmCropMix();
        ASSERT_TRUE(irrigation->tblMixes().locate("MixID", {mixId}));
        mixes.setShowEditor([first, second](TdgCropMix& editor) {
            editor.show();
            MemTable& crops = editor.cdCropMix();
            crops.first();
            crops.edit();
            crops.setValue(QStringLiteral("CropPercentage"), first);
            crops.post();
            crops.next();
            crops.edit();
            crops.setValue(QStringLiteral("CropPercentage"), second);
            crops.post();
            editor.btnOK()->click();
            return editor.result() == QDialog::Accepted;
        });
        mixes.btnEditMix()->click();
        mixes.setShowEditor(nullptr);
    }

    std::unique_ptr<TdmIrrigation> irrigation;
    std::unique_ptr<TdmScenarios> scenarios;
    std::unique_ptr<ErrorReport> report;
    std::unique_ptr<TfrmMain> main;
};

} // namespace fl::test

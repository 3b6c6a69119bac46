// cropmix_other_planner CONNECTION MIXID: another planner's process. Opens
// the crop mix editor on the mix offscreen, shares its percentage out evenly
// among its crops and saves.
#include "core/error.h"
#include "core/scriptedmessages.h"
#include "cropmix/tdgcropmix.h"
#include "data/connection.h"
#include "data/tdmirrigation.h"
#include "engine/tdmscenarios.h"
#include "support/recordingprogress.h"

#include <QApplication>
#include <QPushButton>

#include <cstdio>

// The exit code tells the calling test how it went: 2 for wrong arguments, 1 for any exception,
// whose text goes to stderr, and 0 once the mix is saved.
int main(int argc, char** argv) {
    // QApplication picks its platform when it is constructed, so this has to be set before.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: cropmix_other_planner CONNECTION MIXID\n", stderr);
        return 2;
    }
    try {
        fl::ScriptedMessages messages;
        fl::test::RecordingProgressFactory progress;
        fl::Connection connection;
        connection.setConnectionString(QString::fromLocal8Bit(argv[1]));
        connection.open();
        fl::TdmIrrigation irrigation(connection, messages);
        fl::TdmScenarios scenarios(connection, messages, progress);
        // An argument that is no number becomes 0 and is looked up like any other id.
        const qint64 mixId = QByteArray(argv[2]).toLongLong();
        if (!irrigation.tblMixes().locate(QStringLiteral("MixID"), {mixId}))
            throw fl::Error(QStringLiteral("no mix %1").arg(mixId));
        fl::TdgCropMix editor(irrigation, scenarios, messages);
        editor.setMixID(mixId);
        editor.show();
        fl::MemTable& crops = editor.cdCropMix();
        // Two crops get 50 each, three get 33.33…; the test for zero avoids a division by it when
        // the mix is empty.
        const double share = crops.recordCount() > 0 ? 100.0 / crops.recordCount() : 0;
        for (crops.first(); !crops.eof(); crops.next()) {
            crops.edit();
            crops.setValue(QStringLiteral("CropPercentage"), share);
            crops.post();
        }
        // OK runs the editor's closing checks, and SaveMix() then stores the mix as a step of its
        // own, since no page is here to call it.
        editor.btnOK()->click();
        editor.SaveMix();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}

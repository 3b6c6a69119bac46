// scenario_save_victim CONNECTION SCENARIO: opens the scenario editor on a
// scenario offscreen, sets every crop change's "Replace %" to 2 and saves,
// saying "saving" on stdout before the save and "saved" after it. The kill
// test stops it with SIGKILL in the middle of the save.
#include "core/scriptedmessages.h"
#include "data/connection.h"
#include "data/tdmirrigation.h"
#include "scenarios/tdgscenarioedit.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: scenario_save_victim CONNECTION SCENARIO\n", stderr);
        return 2;
    }
    try {
        fl::ScriptedMessages messages;
        fl::Connection connection;
        connection.setConnectionString(QString::fromLocal8Bit(argv[1]));
        connection.open();
        fl::TdmIrrigation irrigation(connection, messages);
        fl::TdgScenarioEdit dialog(irrigation, messages);
        dialog.setScenarioID(QByteArray(argv[2]).toInt());
        dialog.setEditable(true);
        dialog.show();
        fl::MemTable& crops = dialog.cdCropC();
        for (crops.first(); !crops.eof(); crops.next()) {
            crops.edit();
            crops.setValue(QStringLiteral("ReplacePercentage"), 2);
            crops.post();
        }
        std::puts("saving");
        std::fflush(stdout);
        dialog.SaveChanges();
        std::puts("saved");
        std::fflush(stdout);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}

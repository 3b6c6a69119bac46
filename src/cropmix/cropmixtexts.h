#pragma once

#include "core/moduletext.h"

#include <QCoreApplication>
#include <QString>

namespace fl::cropmixtexts {

// The crop mix page's and the mix editor's own texts, character for
// character, translatable under the context "CropMix" (see ModuleText);
// lupdate finds them by that literal context.

inline constexpr char context[] = "CropMix";

// The page.
inline constexpr ModuleText mixList{context, QT_TRANSLATE_NOOP("CropMix", "  Mix List  ")};
inline constexpr ModuleText mixListName{context, QT_TRANSLATE_NOOP("CropMix", "Mix list")};
inline constexpr ModuleText cropsOfTheMix{context,
                                          QT_TRANSLATE_NOOP("CropMix", "Crops of the mix")};
inline constexpr ModuleText descriptionColumn{context, QT_TRANSLATE_NOOP("CropMix", "Description")};
inline constexpr ModuleText mixDefinedColumn{context, QT_TRANSLATE_NOOP("CropMix", "Mix Defined")};
inline constexpr ModuleText commentColumn{context, QT_TRANSLATE_NOOP("CropMix", "Comment")};
inline constexpr ModuleText cropNameColumn{context, QT_TRANSLATE_NOOP("CropMix", "CropName")};
inline constexpr ModuleText percentageColumn{context, QT_TRANSLATE_NOOP("CropMix", "Percentage")};
/// The edit action; its text also names what failed in the error report.
inline constexpr ModuleText editCropMix{context, QT_TRANSLATE_NOOP("CropMix", "Edit crop mix")};
/// What failed, for the error report, when the current mix could not be deleted.
inline constexpr ModuleText deleteMix{context, QT_TRANSLATE_NOOP("CropMix", "Delete mix")};
/// The description given to the first mix when there is none.
inline constexpr ModuleText newMix{context, QT_TRANSLATE_NOOP("CropMix", "New Mix")};

// The mix editor.
inline constexpr ModuleText editorTitle{context, QT_TRANSLATE_NOOP("CropMix", "Specify Crop Mix")};
inline constexpr ModuleText cropTypes{context, QT_TRANSLATE_NOOP("CropMix", "Crop Types")};
inline constexpr ModuleText cropTypesLabel{context, QT_TRANSLATE_NOOP("CropMix", "Crop Types:")};
inline constexpr ModuleText alternativeCropMix{
    context, QT_TRANSLATE_NOOP("CropMix", "Alternative Crop Mix")};
inline constexpr ModuleText alternativeCropMixLabel{
    context, QT_TRANSLATE_NOOP("CropMix", "Alternative Crop Mix:")};
inline constexpr ModuleText totalPercentage{context,
                                            QT_TRANSLATE_NOOP("CropMix", "Total Percentage")};
inline constexpr ModuleText totalPercentageLabel{context,
                                                 QT_TRANSLATE_NOOP("CropMix", "Total Percentage:")};
inline constexpr ModuleText cropColumn{context, QT_TRANSLATE_NOOP("CropMix", "Crop")};
inline constexpr ModuleText include{context, QT_TRANSLATE_NOOP("CropMix", ">")};
inline constexpr ModuleText exclude{context, QT_TRANSLATE_NOOP("CropMix", "<")};
inline constexpr ModuleText ok{context, QT_TRANSLATE_NOOP("CropMix", "OK")};
inline constexpr ModuleText cancel{context, QT_TRANSLATE_NOOP("CropMix", "Cancel")};

// The editor's questions and notices.
inline constexpr ModuleText totalOff{
    context, QT_TRANSLATE_NOOP("CropMix", "Total mix percentage <> 100.\nSave as is?")};
inline constexpr ModuleText noCrops{context, QT_TRANSLATE_NOOP("CropMix", "No crops selected.")};
/// A typed percentage that is no number from 0 to 100.
inline QString notAPercentage(const QString& typed) {
    return QCoreApplication::translate("CropMix", "'%1' is not a valid percentage: a crop's "
                                                  "percentage is a number from 0 to 100.")
        .arg(typed);
}
inline constexpr ModuleText unableToUpdate{
    context, QT_TRANSLATE_NOOP("CropMix", "Unable to update mix list")};

// Two planners on one mix.
inline QString changedElsewhere(const QString& mix, const QString& when) {
    return QCoreApplication::translate(
               "CropMix",
               "The crops of the mix \"%1\" were stored by someone else after you opened "
               "them%2.\n\nYes: save yours over them.\nNo: show the stored crops, with yours "
               "beside them, and decide then.")
        .arg(mix, when);
}
inline QString yourMix(const QString& crops) {
    return QCoreApplication::translate("CropMix", "Yours, not stored: %1").arg(crops);
}
inline constexpr ModuleText reloadedBeside{
    context,
    QT_TRANSLATE_NOOP("CropMix", "The stored crops of the mix are shown now, yours beside them. "
                                 "Change the mix as it should be and press OK, or Cancel to keep "
                                 "the stored crops.")};
inline QString changedDuringSave(const QString& mix, const QString& when) {
    return QCoreApplication::translate(
               "CropMix", "The crops of the mix \"%1\" were stored by someone else while you saved "
                          "them%2: nothing of yours was stored. Open the editor again to see them.")
        .arg(mix, when);
}

// The comment stored with a mix, as the mix list shows it.
inline constexpr ModuleText commentOk{context, QT_TRANSLATE_NOOP("CropMix", "OK")};
inline constexpr ModuleText commentNoCrops{context,
                                           QT_TRANSLATE_NOOP("CropMix", "No crops selected")};
inline constexpr ModuleText commentTotalOff{context,
                                            QT_TRANSLATE_NOOP("CropMix", "Total crop % <> 100")};

} // namespace fl::cropmixtexts

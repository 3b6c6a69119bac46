#pragma once

#include "core/coretexts.h"

#include <QString>

namespace fl {

/// The four kinds of modal message the program shows.
enum class MessageKind {
    Notice,       ///< plain message with OK (the application title as caption)
    Information,  ///< information icon, OK
    Confirmation, ///< question icon, OK/Cancel or Yes/No
    Error,        ///< error icon, OK
};

enum class Buttons { Ok, OkCancel, YesNo };

enum class Answer { Ok, Cancel, Yes, No };

/// Captions of the boxes (coretexts.h). "Information" and "Question" are the
/// system's own; the others follow the usual desktop conventions.
namespace titles {
inline constexpr ModuleText notice = coretexts::noticeTitle;
inline constexpr ModuleText information = coretexts::informationTitle;
inline constexpr ModuleText question = coretexts::questionTitle;
inline constexpr ModuleText confirm = coretexts::confirmTitle;
inline constexpr ModuleText error = coretexts::errorTitle;
} // namespace titles

struct MessageRequest {
    MessageKind kind = MessageKind::Notice;
    QString title;
    QString text;
    Buttons buttons = Buttons::Ok;
};

/// A file dialog: which file to write (Save) or read (Open), or which
/// folder to use (Folder: an existing one, or one made in the dialog).
struct FileRequest {
    enum class Mode { Save, Open, Folder };
    Mode mode = Mode::Save;
    QString title;
    QString filter;        ///< e.g. "CSV (Comma Separated)|*.csv"
    QString defaultSuffix; ///< e.g. "csv"
    QString initialFolder;
    QString fileName; ///< proposed name; empty for none
    bool confirmOverwrite = true;
};

/// The one seam through which every modal message, question and file dialog
/// passes. The user interface installs an implementation with real dialogs;
/// tests install ScriptedMessages, which records every text and answers in turn.
/// Lower layers receive a Messages& and never include a widget header.
class Messages {
public:
    virtual ~Messages() = default;

    /// Shows a modal box and returns the button pressed (Ok for a box with one
    /// button, also when it was closed another way).
    virtual Answer ask(const MessageRequest& request) = 0;

    /// Runs a file dialog; returns the chosen path, or an empty text when the
    /// user cancels.
    virtual QString chooseFile(const FileRequest& request) = 0;

    // The kinds of box, with their captions.
    void notice(const QString& text);
    void information(const QString& text);
    void error(const QString& text);
    /// OK and Cancel; true for OK.
    bool confirmOkCancel(const QString& text);
    /// Yes and No under the caption "Confirm"; true for Yes.
    bool confirmYesNo(const QString& text);
    /// Yes and No under the caption "Question", with a question icon; true for Yes.
    bool question(const QString& text);
};

} // namespace fl

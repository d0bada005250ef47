// SecretClipboard: puts an account's identifier or password on the system clipboard (the X11
// CLIPBOARD selection) for a while, without showing it.
//
// The text is offered as text/plain together with the type "x-kde-passwordManagerHint" holding
// "secret", which tells clipboard managers not to keep it in their history. When the keeping time has
// passed, and when the SecretClipboard ends (with the program), the clipboard is emptied, but only if
// it still holds this copy: whatever was copied since, by this program or another, is left alone.
#pragma once

#include <chrono>

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QMimeData;

class SecretClipboard : public QObject {
  Q_OBJECT

 public:
  // What was copied; the notice names it.
  enum class Kind { Id, Password };

  // A copy stays for `keep`; zero keeps it until the SecretClipboard ends.
  explicit SecretClipboard(std::chrono::milliseconds keep, QObject* parent = nullptr);
  ~SecretClipboard() override;

  // Puts `text` on the clipboard in place of what it held, and starts the keeping time afresh.
  void copy(const QString& text, Kind kind);
  // Whether the clipboard still holds the last copy made here.
  bool holdsCopy() const;
  // Empties the clipboard if it still holds the last copy made here; nothing otherwise.
  void clearCopy();

  std::chrono::milliseconds keep() const { return keep_; }
  // What the last copy was.
  Kind kind() const { return kind_; }
  // How long the last copy has still to stay; zero once it is gone, and always zero when copies
  // are kept until the end.
  std::chrono::milliseconds remaining() const;

  // The notice of the main window for the copy as it stands now: "密码已复制，20 秒后从剪贴板清除"
  // while it is kept for a time, "密码已复制" when it stays until the end (帐号 for an identifier),
  // empty once it is gone.
  QString notice() const;

 signals:
  // A copy was put on the clipboard.
  void copied();
  // The last copy left the clipboard: emptied here, or replaced by another copy (of any program).
  void gone();

 private:
  void clipboardChanged();

  std::chrono::milliseconds keep_;
  Kind kind_ = Kind::Password;
  // The data handed to the clipboard, which owns it from then on and deletes it when it is replaced.
  QPointer<QMimeData> offered_;
  QTimer expiry_;
  QElapsedTimer sinceCopy_;
  bool holding_ = false;
};

// The MIME type that asks clipboard managers to keep no copy, and the value that says so.
inline const char* const kPasswordManagerHint = "x-kde-passwordManagerHint";
inline const char* const kPasswordManagerSecret = "secret";

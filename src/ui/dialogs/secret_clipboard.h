// SecretClipboard: puts a protected field of an account (its identifier, password, e-mail address or
// notes, or a part of one) on the system clipboard (the X11 CLIPBOARD selection) for a while,
// without showing it. Every copy of a protected field the program makes goes through it.
//
// The text is offered as text/plain together with the type "x-kde-passwordManagerHint" holding
// "secret", which tells clipboard managers not to keep it in their history. When the keeping time has
// passed, when the program locks, and when the SecretClipboard ends (with the program), the
// clipboard and the PRIMARY selection are each emptied if they still hold the copied text, whoever
// offers it by then: a clipboard keeper that takes the selection over with the same text, or one
// that puts it on PRIMARY as well, keeps the secret there, and it goes all the same, even when the
// clipboard itself has meanwhile been given another text. Whatever other text was copied since, by
// this program or another, is left alone.
//
// To know the text again without keeping it, only a keyed hash of it (a key new with every copy) is
// held; the copy handed to the clipboard is this object's own, overwritten once it has left the
// clipboard.
#pragma once

#include <chrono>

#include <QByteArray>
#include <QClipboard>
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
  enum class Kind { Id, Password, Email, Info };

  // A copy stays for `keep`; zero keeps it until the SecretClipboard ends (or the program locks).
  explicit SecretClipboard(std::chrono::milliseconds keep, QObject* parent = nullptr);
  ~SecretClipboard() override;

  // Puts `text` on the clipboard in place of what it held, and starts the keeping time afresh.
  void copy(const QString& text, Kind kind);
  // Whether the clipboard still holds the text of the last copy made here, whoever offers it.
  bool holdsCopy() const;
  // Empties the clipboard and PRIMARY, each if it still holds the text of the last copy made here
  // (until that copy's keeping time has passed); nothing otherwise.
  void clearCopy();

  std::chrono::milliseconds keep() const { return keep_; }
  // What the last copy was.
  Kind kind() const { return kind_; }
  // How long the last copy has still to stay; zero once it is gone, and always zero when copies
  // are kept until the end.
  std::chrono::milliseconds remaining() const;

  // The notice of the main window for the copy as it stands now: "密码已复制，20 秒后从剪贴板清除"
  // while it is kept for a time, "密码已复制" when it stays until the end (帐号, 邮箱 or 补充信息 for
  // the other fields), empty once it is gone.
  QString notice() const;

 signals:
  // A copy was put on the clipboard.
  void copied();
  // The last copy left the clipboard: emptied here, or replaced by another copy (of any program).
  void gone();

 private:
  void clipboardChanged();
  // The keyed hash of `text` under this copy's key.
  QByteArray fingerprint(const QString& text) const;
  bool holdsText(QClipboard::Mode mode) const;
  // Overwrites and lets go of the text handed to the clipboard, once the clipboard has let go of it.
  void dropOffered();

  std::chrono::milliseconds keep_;
  Kind kind_ = Kind::Password;
  // The data handed to the clipboard, which owns it from then on and deletes it when it is replaced.
  QPointer<QMimeData> offered_;
  // The text in it, shared with it: this object's own copy, overwritten when it has gone.
  QString offeredText_;
  QByteArray key_;
  QByteArray fingerprint_;
  QTimer expiry_;
  QElapsedTimer sinceCopy_;
  // The last copy is still to be emptied wherever its text is found (until its time has passed).
  bool armed_ = false;
  // The clipboard still holds the last copy (the notice shows).
  bool holding_ = false;
};

// The MIME type that asks clipboard managers to keep no copy, and the value that says so.
inline const char* const kPasswordManagerHint = "x-kde-passwordManagerHint";
inline const char* const kPasswordManagerSecret = "secret";

/*
 * Gives the dialogs their shared look: programFont applies a family that can show Chinese to the
 * application's font at the asked size, and maskWithAsterisks switches a line edit to password
 * echo, drawn as "*" by a proxy style parented to that edit.
 */
#include "ui/dialogs/dialog_look.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLineEdit>
#include <QProxyStyle>
#include <QStringList>

namespace {

// Draws a password edit's characters as "*" and everything else as the application's style does.
class AsteriskStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_LineEdit_PasswordCharacter) {
      return '*';
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

QString chineseFamily() {
  const QStringList installed = QFontDatabase::families();
  // The preferred names are matched case-insensitively among every family; the fallbacks below are
  // matched exactly, and only among families that support Simplified Chinese.
  for (const QString& wanted : {QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("NSimSun")}) {
    if (installed.contains(wanted, Qt::CaseInsensitive)) {
      return wanted;
    }
  }
  const QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
  for (const QString& usual : {QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC"),
                               QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN")}) {
    if (chinese.contains(usual)) {
      return usual;
    }
  }
  for (const QString& family : chinese) {
    if (!QFontDatabase::isPrivateFamily(family)) {
      return family;
    }
  }
  return QString();
}

}  // namespace

QFont programFont(int pointSize) {
  // The family is looked up on the first call only; later calls reuse it, so fonts installed
  // afterwards are not seen.
  static const QString family = chineseFamily();
  QFont font = QApplication::font();
  if (!family.isEmpty()) {
    font.setFamilies({family});
  }
  font.setPointSize(pointSize);
  return font;
}

void maskWithAsterisks(QLineEdit& edit) {
  auto* style = new AsteriskStyle;
  style->setParent(&edit);
  edit.setStyle(style);
  edit.setEchoMode(QLineEdit::Password);
}

/*
 * Decides whether required edit boxes hold text, finding each by objectName among its window's
 * descendants; only QLineEdit and QPlainTextEdit are understood.
 */
#include "ui/dialogs/field_checker.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

FieldChecker::~FieldChecker() = default;

bool FieldChecker::allFilled(const std::vector<CheckedBox>& boxes) const {
  for (const CheckedBox& box : boxes) {
    if (box.window == nullptr) {
      return false;
    }
    // A control that is not found is null, which both casts reject, so it lands in the empty case.
    const auto* control = box.window->findChild<const QWidget*>(box.control);
    if (const auto* line = qobject_cast<const QLineEdit*>(control)) {
      if (line->text().isEmpty()) {
        return false;
      }
    } else if (const auto* lines = qobject_cast<const QPlainTextEdit*>(control)) {
      if (lines->document()->isEmpty()) {
        return false;
      }
    } else {
      return false;
    }
  }
  return true;
}

// FieldChecker: whether the required edit boxes of a window hold any text.
//
// A box is named by its window and its control's objectName, so one checker serves any dialog. The
// class holds no data.
#pragma once

#include <QString>
#include <vector>

class QWidget;

// One edit box to check: the control named `control` among the children of `window`.
struct CheckedBox {
  const QWidget* window = nullptr;
  QString control;
};

class FieldChecker {
 public:
  FieldChecker() = default;
  FieldChecker(const FieldChecker&) = default;
  FieldChecker& operator=(const FieldChecker&) = default;
  ~FieldChecker();

  // True when every listed box holds a text of at least one character (blanks count), true for an
  // empty list. The boxes are examined in order and the examination stops at the first empty one.
  // A box that cannot be found, or a control that is no edit box, counts as empty.
  bool allFilled(const std::vector<CheckedBox>& boxes) const;
};

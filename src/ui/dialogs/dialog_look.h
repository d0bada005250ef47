// What the program's windows share in look: the font of their texts and the masking of password
// edits.
#pragma once

#include <QFont>

class QLineEdit;

// The program's font at `pointSize`: "宋体" where it is installed, otherwise the system's font for
// Simplified Chinese, otherwise the application's font at that size.
QFont programFont(int pointSize = 9);

// Masks every character typed into `edit` as "*". The style that draws the asterisks is owned by the
// edit.
void maskWithAsterisks(QLineEdit& edit);

#pragma once

#include <initializer_list>

class QLabel;
class QWidget;

namespace lindenmere {

// Puts sibling widgets, in this order, after their other siblings: assistive technology reads a
// window's children in that order.
void PlaceLastInOrder(std::initializer_list<QWidget*> siblings);

// Makes a shown value one that a keyboard can reach and a screen reader reads, with `heading`
// (if any) as its label.
void MakeReachable(QWidget* value, QLabel* heading);

}  // namespace lindenmere

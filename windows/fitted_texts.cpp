/*
 * Sizes each child widget marked with a "fit" property to its size hint: the constructor scans the
 * window once, and setText refits a marked label only when its text changes. Centred texts keep
 * the centre recorded before their first fit, so later fits never drift.
 */
#include "windows/fitted_texts.h"

#include <QString>
#include <QVariant>
#include <QWidget>
#include <algorithm>

#include "windows/value_label.h"

namespace lindenmere {
namespace {

const char* const kFitProperty = "fit";

}  // namespace

FittedTexts::FittedTexts(QWidget& window) {
    for (QWidget* text : window.findChildren<QWidget*>()) {
        const QString how = text->property(kFitProperty).toString();
        if (how.isEmpty()) {
            continue;
        }
        if (how == QLatin1String("centre")) {
            designedCentres_.insert(text, 2 * text->x() + text->width());
        }
        fit(text);
    }
}

void FittedTexts::setText(ValueLabel* value, const QString& text) {
    if (value->text() == text) {
        return;  // already fitted to this text
    }
    value->setText(text);
    if (!value->property(kFitProperty).toString().isEmpty()) {
        fit(value);
    }
}

void FittedTexts::fit(QWidget* text) {
    const QSize size = text->sizeHint();
    int left = text->x();
    if (const auto centre = designedCentres_.constFind(text); centre != designedCentres_.cend()) {
        // The centre is stored doubled: x 10 and width 31 store 51, and a 21-wide hint then gives
        // left (51-21)/2 = 15.
        left = (*centre - size.width()) / 2;
    }
    if (const QWidget* container = text->parentWidget()) {
        // A text wider than its container starts at 0.
        left = std::max(0, std::min(left, container->width() - size.width()));
    }
    text->setGeometry(left, text->y(), size.width(), size.height());
}

}  // namespace lindenmere

#pragma once
// Locks every editing control inside a container and later unlocks exactly those it locked.

class QWidget;

void TravaContainer(QWidget* container, bool destrava);

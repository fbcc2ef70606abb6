#pragma once

// What screen readers see of a TComboBox: a combo box named by its accessible name, as on every
// platform (Qt itself names an editable list on Linux by its text), whose value is its text, with
// the dropped list and the edit field as its parts.

#include <QAccessibleWidget>

class QComboBox;

class ComboBoxAccessible : public QAccessibleWidget {
public:
    explicit ComboBoxAccessible(QComboBox* combo);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    void doAction(const QString& name) override;

private:
    QComboBox* combo() const;
};

// Makes Qt's accessibility use ComboBoxAccessible for every TComboBox; once is enough.
void InstallComboBoxAccessible();

#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

// The workshop box of the task forms: the code (or, for a form that takes
// several workshops, the codes "1,2") typed or chosen in the lookup, with the
// names of the workshops it names beside it. A form opens on the only
// workshop, or else on the one (or ones) used last. Leaving the box with codes
// in it, or choosing in the lookup, hands the codes to the form (`chosen`),
// which loads the first workshop's settings, and notes them for the next form.
class WorkshopBox : public QWidget {
    Q_OBJECT
public:
    enum class Choice { One, Several };
    explicit WorkshopBox(Choice choice, QWidget *parent = nullptr);

    QLineEdit *edit() const { return m_edit; }
    QToolButton *button() const { return m_button; }
    // The box's text without the blanks around it.
    QString codes() const;
    // Puts the codes in the box and hands them on, as leaving the box does.
    void setCodes(const QString &codes);
    // The form's opening: the focus in the box, then the workshop it opens on
    // filled in and handed on (not noted again); false when there is none.
    bool open();

signals:
    void chosen(const QString &codes);
    // After `chosen`, when the choice was made in the lookup.
    void chosenInLookup();

public slots:
    // The lookup button: a choice fills the box and is handed on; exit, Esc
    // or "جديد" leave the box as it was.
    void lookup();

private:
    Choice m_choice;
    QLineEdit *m_edit = nullptr;
    QToolButton *m_button = nullptr;
    QLabel *m_names = nullptr;

    void take();
};

#pragma once

// The launcher's one window, TForm1, and its one instance Form1.

#include "Button.h"
#include "ComboBox.h"
#include "Edit.h"
#include "Image.h"
#include "Panel.h"
#include "RadioGroup.h"
#include "StaticText.h"
#include "TabSet.h"

#include <QWidget>

// What happens to a window after its close event.
enum TCloseAction { caNone, caHide, caFree, caMinimize };

// A borderless window of 240 by 165 pixels: the background picture, a tab strip with the pages
// "Game options" and "Server options", and the "Close" button. The controls are public so that
// the start-up, the settings and the tests can reach them by name.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    TTabSet* TabSet1;
    TPanel* Panel1;
    TComboBox* ComboBox1;
    TComboBox* ComboBox3;
    TRadioGroup* RadioGroup1;
    TButton* Button1;
    TPanel* Panel2;
    TStaticText* StaticText7;
    TEdit* Edit2;
    TStaticText* StaticText8;
    TEdit* Edit3;
    TStaticText* StaticText9;
    TEdit* Edit4;
    TButton* Button2;
    TComboBox* ComboBox2;
    TImage* Image1;
    TButton* Button3;

    void Button2Click();
    void Button1Click();
    void TabSet1Change(int NewTab, bool& AllowChange);
    void Button3Click();
    void FormClose(TCloseAction& Action);
    void FormCreate();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool placed_ = false;
};

extern TForm1* Form1;

#pragma once

// The launcher's one window, TForm1, and its one instance Form1.

#include "window/HintController.h"
#include "window/controls/Button.h"
#include "window/controls/ComboBox.h"
#include "window/controls/Edit.h"
#include "window/controls/Image.h"
#include "window/controls/Panel.h"
#include "window/controls/RadioGroup.h"
#include "window/controls/StaticText.h"
#include "window/controls/TabSet.h"

#include "launch/FormRules.h"
#include "launch/LaunchSettings.h"
#include "launch/PasswordStore.h"

#include <QWidget>

// A borderless window of 240 by 165 pixels: the background picture, a tab strip with the pages
// "Game options" and "Server options", and the "Close" button. The controls are public so that
// the start-up, the settings and the tests can reach them by name.
//
// The controls hold the six launch settings. Building the window runs FormCreate, which loads
// them from launcher.ini (the password from `passwords`); every request to close the window runs
// the close operation, whose FormClose saves them. Each handler runs inside a guard that shows an
// escaping error in the error box and goes on.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(PasswordStore& passwords, QWidget* parent = nullptr);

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
    // The close operation's save: what the window does next.
    FormOutcome FormClose();
    void FormCreate();

    // The settings as the controls hold them, and the controls set from settings.
    LaunchSettings Settings() const;
    void ShowSettings(const LaunchSettings& settings);

    // What every request to close the window runs: FormClose saves the settings, then the
    // program ends. A failed save raises its error and the window stays open; a password that
    // the keyring refused is reported and the program ends all the same, the file being saved.
    void Close();
    // What the window does after an operation of the form: stays, or ends the program, after
    // showing the outcome's message where it has one.
    void Finish(const FormOutcome& outcome);

    // The program ends without the close operation (the desktop session has ended): from now on
    // no handler runs, so input still queued saves and starts nothing.
    void StopHandling() { stopped_ = true; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Runs one handler inside the guard, unless the program is ending (the close operation has
    // succeeded, or StopHandling): from then on the window only waits for the event loop to end,
    // and input still queued (a second Enter, say) does nothing.
    template <typename Body> void Handle(Body&& body);

    FormRules rules_;
    HintController* hints_;
    bool placed_ = false;
    bool stopped_ = false; // the session has ended: no handler runs again
};

extern TForm1* Form1;

#pragma once

// Fontconfig's configuration and font list, the largest part of Qt's first use of a font, loaded
// on a thread of its own while Qt starts. The process keeps one configuration: Qt's own loading
// finds it made and only reads it.

// Starts the loading; does nothing while one runs or waits unawaited.
void LoadFontConfigAhead();
// Waits for a loading that was started, before Qt uses a font (else both would load it, each in
// full). Returns at once when none was started.
void AwaitFontConfig();

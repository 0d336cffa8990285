/*
 * Describes the Terranigma editor: three boxes for Arc's level, HP and Max HP at fixed offsets in
 * a ZSNES savestate, with Save in the File menu and a prompt on close.
 */
#include "editors/snes/terranigma.h"

EditorDescription terranigmaDescription()
{
    // Max HP lies at 0x126A, six bytes before HP at 0x1270, so box order is not byte order; the
    // level byte is capped at 99 and both words at 999.
    EditorDescription s;
    s.windowName = QStringLiteral("Terranigma");
    s.caption = QStringLiteral("Terranigma v1.0");
    s.settingsFile = QStringLiteral("Tamsk-Terranigma.cfg");
    s.filter = {QStringLiteral("Zsnes Savestates (*.zst)"), QStringLiteral("*.zs*")};
    s.nativeFormat = fileadapters::NativeFormat::ZsnesState;
    s.savedCaption = QStringLiteral("Terranigma");
    s.saveInFileMenu = true;
    s.askToSaveOnClose = true;
    s.aboutCaption = QStringLiteral("Terranigma Hacker");
    s.aboutText = QStringLiteral("I must admit, I didn't work very hard on this savestate editor.\r\n"
                                 "I was just bored, it can only edit your level, hp, and max hp.\r\n"
                                 "I might add an item editor later.  I'm not sure if this game\r\n"
                                 "has stats or not.  I don't even know how to fight in this game!\r\n"
                                 "\r\n");
    // Read and written in this order; the words are signed, low byte first.
    s.fields = {
        {QStringLiteral("Text1"), QStringLiteral("Arc Level"), {0x1269}, codec::byte(), 99, 0, QStringLiteral("Label1")},
        {QStringLiteral("Text2"), QStringLiteral("Arc HP"), {0x1270}, codec::word(), 999, 0, QStringLiteral("Label2")},
        {QStringLiteral("Text3"), QStringLiteral("Arc Max HP"), {0x126A}, codec::word(), 999, 0, QStringLiteral("Label3")},
    };
    return s;
}

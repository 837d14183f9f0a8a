#pragma once

#include <QChar>
#include <QMap>

// The GSM 7-bit default alphabet with its extension table; read-only after
// construction, so any thread may use the single instance.
class GsmAlphabet
{
public:
    GsmAlphabet();

    // 0 for the escape slot, which holds no character.
    QChar GetMainCharacter(unsigned char septet) const { return QChar(mainTable_[septet & 0x7F]); }
    // 0 when the extension table has no character for the code.
    QChar GetExtensionCharacter(unsigned char septet) const { return QChar(extensionTable_[septet & 0x7F]); }
    bool TryGetMainCode(QChar character, unsigned char& code) const;
    bool TryGetExtensionCode(QChar character, unsigned char& code) const;
    bool IsExtensionCharacter(QChar character) const { return extensionCodes_.contains(character); }
    bool Contains(QChar character) const
    {
        return mainCodes_.contains(character) || extensionCodes_.contains(character);
    }
    unsigned char GetEscapeCode() const { return escapeCode_; }

private:
    unsigned short mainTable_[256];
    QMap<QChar, unsigned char> mainCodes_;
    unsigned short extensionTable_[256];
    QMap<QChar, unsigned char> extensionCodes_;
    unsigned char escapeCode_;
};

extern GsmAlphabet const GSM_ALPHABET;

// Values that the client shares with the company's other products: the Inkwold software, the board drivers and Zorbel,
// the meeting-room product.
#pragma once

#include "settings/Preference.h"
#include "settings/Version.h"

// Inkwold owns these two: Set does nothing.
class CPreferenceInkwoldInstallDir : public CStringPreference
{
public:
    CPreferenceInkwoldInstallDir();
    void Set(const std::wstring&) override {}
};

class CPreferenceInkwoldSEInstallDir : public CStringPreference
{
public:
    CPreferenceInkwoldSEInstallDir();
    void Set(const std::wstring&) override {}
};

class CPreferenceBoardInstallDir : public CStringPreference
{
public:
    CPreferenceBoardInstallDir();
};

// The user's language in the board software, else in Inkwold, else the machine's. The source is chosen on construction.
class CPreferenceBoardLanguage : public CLanguagePreference
{
public:
    CPreferenceBoardLanguage();
};

// The language that the user chose for Zorbel.
class CPreferenceZorbelLanguage : public CLanguagePreference
{
public:
    CPreferenceZorbelLanguage();
};

// A text such as "Version 1.1", which also names the key of that version's values.
class CPreferenceZorbelCurrentVersion : public CStringPreference
{
public:
    explicit CPreferenceZorbelCurrentVersion(bool perUser);
};

// The key of the current version's values, with a trailing backslash. It is empty when Zorbel is not installed, and
// the preferences below then read as missing.
class CPreferenceZorbelPreferenceKey : public IPreference<std::wstring>
{
public:
    explicit CPreferenceZorbelPreferenceKey(bool perUser) : m_perUser(perUser) {}

    std::wstring Get() const override;
    void Set(const std::wstring&) override {}

private:
    bool m_perUser;
};

// The number in the current version's text; 0.0.0.0 when there is none.
class CPreferenceZorbelVersion : public IPreference<CVersion>
{
public:
    static CVersion ReadVersion(bool perUser);

    CVersion Get() const override { return ReadVersion(kMachineWide); }
    void Set(const CVersion&) override {}
};

class CPreferenceZorbelInstallDir : public CStringPreference
{
public:
    explicit CPreferenceZorbelInstallDir(bool perUser = kMachineWide);
};

// Whether the meeting-room product lets its virtual boards count as open boards. Machine-wide.
class CPreferenceZorbelEnableVirtualBoards : public CBoolPreference
{
public:
    CPreferenceZorbelEnableVirtualBoards();
};

class CPreferenceZorbelRoomName : public CStringPreference
{
public:
    explicit CPreferenceZorbelRoomName(bool perUser);
};

class CPreferenceZorbelCorvaneServer : public CStringPreference
{
public:
    explicit CPreferenceZorbelCorvaneServer(bool perUser);
};

class CPreferenceZorbelCorvaneAccessPassword : public CPasswordPreference
{
public:
    explicit CPreferenceZorbelCorvaneAccessPassword(bool perUser);
};

class CPreferenceZorbelCorvaneCreatePassword : public CPasswordPreference
{
public:
    explicit CPreferenceZorbelCorvaneCreatePassword(bool perUser);
};

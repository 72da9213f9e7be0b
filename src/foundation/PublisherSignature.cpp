#include "foundation/PublisherSignature.h"

#include "foundation/LibrarySearch.h"
#include "foundation/Log.h"
#include "foundation/ModulePaths.h"
#include "framework/Handles.h"

#include <wincrypt.h>

#include <mscat.h>
#include <softpub.h>
#include <wintrust.h>

#include <vector>

namespace
{
constexpr DWORD kEncoding = X509_ASN_ENCODING | PKCS_7_ASN_ENCODING;

void CloseStore(HCERTSTORE store)
{
    CertCloseStore(store, 0);
}

using CCertificate = CScopedHandle<PCCERT_CONTEXT, ::CertFreeCertificateContext>;
using CCertificateChain = CScopedHandle<PCCERT_CHAIN_CONTEXT, ::CertFreeCertificateChain>;
using CCertificateStore = CScopedHandle<HCERTSTORE, CloseStore>;
using CSignedMessage = CScopedHandle<HCRYPTMSG, ::CryptMsgClose>;

// The system reads a file's embedded signature, both to examine it and to hand it out, through the image helper
// library, which it loads by name at its first call, and whose own imports are then looked for by name: beside the
// client too, whatever the client did to keep its folder out of the search. Loaded first from the system folder, the
// helper takes its imports from there.
void LoadCertificateReader()
{
    static const HMODULE reader = LoadSystemLibrary(L"imagehlp.dll");
    (void)reader;
}

// The system's examination of a file's signature.
class CSignatureExamination
{
public:
    explicit CSignatureExamination(const std::wstring& path)
    {
        m_file.cbStruct = sizeof m_file;
        m_file.pcwszFilePath = path.c_str();
        m_request.cbStruct = sizeof m_request;
        m_request.dwUIChoice = WTD_UI_NONE;
        m_request.fdwRevocationChecks = WTD_REVOKE_NONE;
        m_request.dwUnionChoice = WTD_CHOICE_FILE;
        m_request.pFile = &m_file;
        m_result = Run(WTD_STATEACTION_VERIFY);
    }
    CSignatureExamination(const CSignatureExamination&) = delete;
    CSignatureExamination& operator=(const CSignatureExamination&) = delete;
    ~CSignatureExamination() { Run(WTD_STATEACTION_CLOSE); }

    HRESULT GetResult() const { return m_result; }

    // The findings, provided that the file is as it was signed and nothing but the trust in its signer is in doubt.
    CRYPT_PROVIDER_DATA* GetFindingsIfIntact() const
    {
        constexpr HRESULT kIntactResults[] = {S_OK, CERT_E_UNTRUSTEDROOT, CERT_E_CHAINING, CERT_E_EXPIRED};
        if (std::ranges::count(kIntactResults, m_result) == 0 || !m_request.hWVTStateData)
            return nullptr;
        CRYPT_PROVIDER_DATA* findings = WTHelperProvDataFromStateData(m_request.hWVTStateData);
        return findings && findings->padwTrustStepErrors[TRUSTERROR_STEP_FINAL_OBJPROV] == 0 ? findings : nullptr;
    }

private:
    HRESULT Run(DWORD stateAction)
    {
        GUID policy = WINTRUST_ACTION_GENERIC_VERIFY_V2;
        m_request.dwStateAction = stateAction;
        return WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &policy, &m_request);
    }

    WINTRUST_FILE_INFO m_file{};
    WINTRUST_DATA m_request{};
    HRESULT m_result;
};

// Null unless the message really was signed with the certificate's key.
CCertificate GetVerifiedSigner(HCRYPTMSG message)
{
    CCertificate signer;
    DWORD firstSigner = 0;
    if (!message ||
        !CryptMsgGetAndVerifySigner(message, 0, nullptr, CMSG_USE_SIGNER_INDEX_FLAG, signer.Put(), &firstSigner))
        return {};
    return signer;
}

CCertificate GetSignerOfFile(const std::wstring& path)
{
    CSignedMessage message;
    CryptQueryObject(CERT_QUERY_OBJECT_FILE, path.c_str(), CERT_QUERY_CONTENT_FLAG_PKCS7_SIGNED_EMBED,
                     CERT_QUERY_FORMAT_FLAG_BINARY, 0, nullptr, nullptr, nullptr, nullptr, message.Put(), nullptr);
    return GetVerifiedSigner(message);
}

// Byte for byte: an issuer and a serial number are easy to imitate.
bool IsSameCertificate(PCCERT_CONTEXT left, PCCERT_CONTEXT right)
{
    return std::ranges::equal(std::span(left->pbCertEncoded, left->cbCertEncoded),
                              std::span(right->pbCertEncoded, right->cbCertEncoded));
}

bool HasSameSubject(PCCERT_CONTEXT left, PCCERT_CONTEXT right)
{
    return CertCompareCertificateName(X509_ASN_ENCODING, &left->pCertInfo->Subject, &right->pCertInfo->Subject);
}

// WinVerifyTrust is not relied on for this: some implementations of it accept any self-signed certificate.
bool HasTrustedChain(PCCERT_CONTEXT signer, CRYPT_PROVIDER_DATA& findings)
{
    char codeSigning[] = szOID_PKIX_KP_CODE_SIGNING;
    char* usages[] = {codeSigning};
    CERT_CHAIN_PARA parameters{};
    parameters.cbSize = sizeof parameters;
    parameters.RequestedUsage = {USAGE_MATCH_TYPE_AND, {std::size(usages), usages}};

    // The time of the signature's time stamp, or now when it has none.
    CRYPT_PROVIDER_SGNR* signature = WTHelperGetProvSignerFromChain(&findings, 0, FALSE, 0);
    const CCertificateStore enclosed(CertOpenStore(CERT_STORE_PROV_MSG, kEncoding, 0, 0, findings.hMsg));
    CCertificateChain chain;
    if (!signature || !CertGetCertificateChain(nullptr, signer, &signature->sftVerifyAsOf, enclosed, &parameters,
                                               CERT_CHAIN_REVOCATION_CHECK_CHAIN_EXCLUDE_ROOT, nullptr, chain.Put()))
        return false;

    // Many clients sit behind proxies that keep them from the revocation lists.
    constexpr DWORD kTolerated = CERT_TRUST_REVOCATION_STATUS_UNKNOWN | CERT_TRUST_IS_OFFLINE_REVOCATION;
    return (chain.Get()->TrustStatus.dwErrorStatus & ~kTolerated) == 0;
}

bool Refuse(const std::wstring& path, const std::wstring& reason)
{
    LogError(L"Refusing to use %s: %s", path, reason);
    return false;
}

// The organisation that the certificate's subject names, or nothing.
std::wstring GetOrganisation(PCCERT_CONTEXT certificate)
{
    wchar_t name[256] = {};
    char organisation[] = szOID_ORGANIZATION_NAME;
    CertGetNameStringW(certificate, CERT_NAME_ATTR_TYPE, 0, organisation, name, std::size(name));
    return name;
}

bool IsSignedByMaker(const std::wstring& path, PCCERT_CONTEXT maker)
{
    const CSignatureExamination examination(path);
    CRYPT_PROVIDER_DATA* findings = examination.GetFindingsIfIntact();
    const CCertificate signer = GetVerifiedSigner(findings ? findings->hMsg : nullptr);
    if (!signer)
        return Refuse(path, Format(L"its signature is missing or damaged (0x%08X)", examination.GetResult()));
    if (IsSameCertificate(signer, maker))
        return true;
    const std::wstring organisation = GetOrganisation(maker);
    if (organisation.empty() || GetOrganisation(signer) != organisation)
        return Refuse(path, L"it is signed by another maker");
    if (examination.GetResult() != S_OK || !HasTrustedChain(signer, *findings))
        return Refuse(path, L"its signer's certificate is not trusted");
    return true;
}

void ReleaseCatalogAdministrator(HCATADMIN administrator)
{
    CryptCATAdminReleaseContext(administrator, 0);
}

// The system's own files are signed through catalogs of their hashes, which the system's maker signs: the signer of
// the catalog that holds kernel32.dll. Null where there is none (Wine has no catalogs).
CCertificate GetSystemVendor()
{
    HCATADMIN administrator = nullptr;
    GUID verifyDriver = DRIVER_ACTION_VERIFY;
    if (!CryptCATAdminAcquireContext(&administrator, &verifyDriver, 0))
        return {};
    const CScopedHandle<HCATADMIN, ReleaseCatalogAdministrator> release(administrator);

    const CHandle file(CreateFileW(GetSystemLibraryPath(L"kernel32.dll").c_str(), GENERIC_READ, FILE_SHARE_READ,
                                   nullptr, OPEN_EXISTING, 0, nullptr));
    DWORD size = 0;
    if (!file || (CryptCATAdminCalcHashFromFileHandle(file, &size, nullptr, 0), size == 0))
        return {};
    std::vector<BYTE> hash(size);
    if (!CryptCATAdminCalcHashFromFileHandle(file, &size, hash.data(), 0))
        return {};
    const HCATINFO catalog = CryptCATAdminEnumCatalogFromHash(administrator, hash.data(), size, 0, nullptr);
    if (!catalog)
        return {};
    CATALOG_INFO information{};
    information.cbStruct = sizeof information;
    const bool found = CryptCATCatalogInfoFromContext(catalog, &information, 0);
    CryptCATAdminReleaseCatalogContext(administrator, catalog, 0);
    if (!found)
        return {};

    CSignedMessage message;
    CryptQueryObject(CERT_QUERY_OBJECT_FILE, information.wszCatalogFile, CERT_QUERY_CONTENT_FLAG_ALL,
                     CERT_QUERY_FORMAT_FLAG_BINARY, 0, nullptr, nullptr, nullptr, nullptr, message.Put(), nullptr);
    return GetVerifiedSigner(message);
}
} // namespace

bool VerifyPublisherSignature(const std::wstring& path)
{
    return IsSignedByPublisherOf(path, GetModuleFilePath());
}

bool IsSignedByPublisherOf(const std::wstring& path, const std::wstring& referencePath)
{
    LoadCertificateReader();
    const CCertificate publisher = GetSignerOfFile(referencePath);
    if (!publisher)
        return Refuse(path, Format(L"%s is not signed, so its publisher is unknown", referencePath));

    const CSignatureExamination examination(path);
    CRYPT_PROVIDER_DATA* findings = examination.GetFindingsIfIntact();
    const CCertificate signer = GetVerifiedSigner(findings ? findings->hMsg : nullptr);
    if (!signer)
        return Refuse(path, Format(L"its signature is missing or damaged (0x%08X)", examination.GetResult()));

    if (IsSameCertificate(signer, publisher))
        return true;
    if (!HasSameSubject(signer, publisher))
        return Refuse(path, L"it is signed by another publisher");
    if (examination.GetResult() != S_OK || !HasTrustedChain(signer, *findings))
        return Refuse(path, L"its signer's certificate is not trusted");
    return true;
}

bool IsSignedBySystemVendor(const std::wstring& path)
{
    LoadCertificateReader();
    const CCertificate vendor = GetSystemVendor();
    if (!vendor)
        return Refuse(path, L"the signer of the system's own files is unknown");
    return IsSignedByMaker(path, vendor);
}

bool IsSignedByMakerOf(const std::wstring& path, const std::wstring& referencePath)
{
    LoadCertificateReader();
    const CCertificate maker = GetSignerOfFile(referencePath);
    if (!maker)
        return Refuse(path, Format(L"%s is not signed, so its maker is unknown", referencePath));
    return IsSignedByMaker(path, maker);
}

#include "foundation/ModulePaths.h"
#include "foundation/PublisherSignature.h"
#include "foundation/SignedExecutableHelper.h"
#include "framework/Handles.h"
#include "support/ScratchFolder.h"

#include <wincrypt.h>

#include <sstream>

using Failure = CSignedExecutableHelper::Failure;

namespace
{
std::wstring Sample(const std::wstring& name)
{
    return GetModuleDirectory() + L"\\signed\\" + name + L".exe";
}

bool PassesForPublisher(const std::wstring& path)
{
    return IsSignedByPublisherOf(path, Sample(L"publisher"));
}

Failure Append(const std::string& image, const std::wstring& data, std::stringstream& output)
{
    CSignedExecutableHelper helper;
    std::istringstream input(image);
    int64_t written = 0;
    helper.AppendDataToSignedExecutableFromStream(input, output, data, written);
    EXPECT_EQ(written, std::ssize(output.str()));
    return helper.GetLastFailure();
}

HCERTSTORE UserRoots()
{
    static const HCERTSTORE roots = CertOpenSystemStoreW(0, L"Root");
    return roots;
}

// Adds the sample's certificate to the user's trusted roots and returns that entry.
PCCERT_CONTEXT TrustSignerOf(const wchar_t* sample)
{
    HCERTSTORE enclosed = nullptr;
    CryptQueryObject(CERT_QUERY_OBJECT_FILE, Sample(sample).c_str(), CERT_QUERY_CONTENT_FLAG_PKCS7_SIGNED_EMBED,
                     CERT_QUERY_FORMAT_FLAG_BINARY, 0, nullptr, nullptr, nullptr, &enclosed, nullptr, nullptr);
    const CScopeExit closeEnclosed([&] { CertCloseStore(enclosed, 0); });
    const CScopedHandle<PCCERT_CONTEXT, ::CertFreeCertificateContext> certificate(
        CertEnumCertificatesInStore(enclosed, nullptr));

    PCCERT_CONTEXT entry = nullptr;
    EXPECT_TRUE(CertAddCertificateContextToStore(UserRoots(), certificate, CERT_STORE_ADD_REPLACE_EXISTING, &entry));
    CertControlStore(UserRoots(), 0, CERT_STORE_CTRL_COMMIT, nullptr);
    return entry;
}

// The system reads its roots once, so they are in place before any test.
class Signing : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        m_trusted = {TrustSignerOf(L"renewed"), TrustSignerOf(L"stranger"), TrustSignerOf(L"vendor_library")};
    }

    static void TearDownTestSuite()
    {
        std::ranges::for_each(m_trusted, CertDeleteCertificateFromStore);
        CertControlStore(UserRoots(), 0, CERT_STORE_CTRL_COMMIT, nullptr);
    }

    static inline std::vector<PCCERT_CONTEXT> m_trusted;
    const CScratchFolder m_folder;
};
} // namespace

TEST_F(Signing, AcceptsTheSameCertificateAndATrustedOneOfTheSameName)
{
    EXPECT_TRUE(IsSignedByPublisherOf(Sample(L"product"), Sample(L"product")));
    EXPECT_TRUE(PassesForPublisher(Sample(L"renewed")));
}

TEST_F(Signing, RefusesEveryOtherSigner)
{
    for (const wchar_t* sample : {L"unsigned", L"impostor", L"stranger", L"missing"})
        EXPECT_FALSE(PassesForPublisher(Sample(sample))) << sample;
    EXPECT_FALSE(VerifyPublisherSignature(Sample(L"product"))) << "this program is not signed";
}

TEST_F(Signing, RefusesAChangeToTheCodeOrToTheSignature)
{
    const std::string image = ReadWholeFile(Sample(L"publisher"));
    for (const size_t position : {image.size() / 2, image.size() - 20})
    {
        std::string tampered = image;
        tampered[position] ^= 1;
        EXPECT_FALSE(PassesForPublisher(m_folder.Write(L"tampered.exe", tampered))) << position;
    }
}

// The system's graphics library, which a server hands out to systems that lack it, is signed by the system's maker.
TEST_F(Signing, ASystemLibraryPassesOnlyWithTheSignatureOfTheSystemsMaker)
{
    const std::wstring vendor = Sample(L"vendor");
    for (const wchar_t* sample : {L"vendor", L"vendor_library"})
        EXPECT_TRUE(IsSignedByMakerOf(Sample(sample), vendor)) << sample;
    for (const wchar_t* sample : {L"stranger", L"renewed", L"vendor_impostor", L"unsigned", L"missing"})
        EXPECT_FALSE(IsSignedByMakerOf(Sample(sample), vendor)) << sample;
    std::string tampered = ReadWholeFile(Sample(L"vendor_library"));
    tampered[tampered.size() / 2] ^= 1;
    EXPECT_FALSE(IsSignedByMakerOf(m_folder.Write(L"tampered.exe", tampered), vendor));

    // Wine keeps no signed catalogs of its own files, so here no library passes, however trusted its signer.
    EXPECT_FALSE(IsSignedBySystemVendor(Sample(L"stranger")));
}

TEST_F(Signing, ConnectionDataComesAndGoesWithoutBreakingTheSignature)
{
    const std::wstring copy = m_folder / L"copy.exe";
    CSignedExecutableHelper helper;
    std::wstring data;
    ASSERT_TRUE(helper.AppendDataToSignedExecutableFromFile(Sample(L"publisher"), copy, L"A#caf\u00E9"));
    EXPECT_TRUE(helper.ReadAppendedDataFromExecutable(copy, data));
    EXPECT_EQ(data, L"A#caf\u00E9");
    EXPECT_TRUE(PassesForPublisher(copy));
    EXPECT_TRUE(IsSignedByPublisherOf(Sample(L"publisher"), copy));

    const size_t length = ReadWholeFile(copy).size();
    EXPECT_TRUE(helper.RemoveAppendedDataFromExecutable(copy));
    EXPECT_FALSE(helper.ReadAppendedDataFromExecutable(copy, data));
    EXPECT_EQ(helper.GetLastFailure(), Failure::DataNotFound);
    EXPECT_EQ(ReadWholeFile(copy).size(), length);
    EXPECT_TRUE(PassesForPublisher(copy));
}

TEST_F(Signing, OnlySignedFilesArePaddedAndTheLongestDataReadsBack)
{
    const struct
    {
        const wchar_t* sample;
        size_t length;
        size_t growth;
    } cases[] = {{L"publisher", 40, 64}, {L"publisher", 41, 64}, {L"publisher", 9975, 9992}, {L"unsigned", 9983, 9999}};
    for (const auto& [sample, length, growth] : cases)
    {
        const std::string image = ReadWholeFile(Sample(sample));
        std::stringstream output;
        std::wstring data;
        EXPECT_EQ(Append(image, std::wstring(length, L'x'), output), Failure::None);
        EXPECT_EQ(output.str().size() - image.size(), growth);
        EXPECT_TRUE(CSignedExecutableHelper().ReadAppendedDataFromStream(output, data));
        EXPECT_EQ(data.size(), length);
    }
}

TEST_F(Signing, NothingIsWrittenForBadFilesOrDataThatWouldNotReadBack)
{
    const std::string image = ReadWholeFile(Sample(L"publisher"));
    std::stringstream output;
    EXPECT_EQ(Append(image, std::wstring(9976, L'x'), output), Failure::DataNotReadable);
    EXPECT_EQ(Append(image, L"a#CVDATA#b", output), Failure::DataNotReadable);
    EXPECT_EQ(Append(image + "trailer", L"x", output), Failure::BadCertificateTable);
    EXPECT_EQ(Append(image.substr(0, 1000), L"x", output), Failure::BadCertificateTable);
    EXPECT_EQ(Append(image.substr(0, 140), L"x", output), Failure::NotAnExecutable);
    EXPECT_EQ(output.str(), "");
}

#include "boardsdk/MessageFields.h"

const char* CMessageText::GetStringA() const
{
    if (!m_narrow)
        m_narrow.emplace(m_text.empty() ? std::optional<std::string>() : CStringUtil::WideToAnsi(m_text));
    return *m_narrow ? (*m_narrow)->c_str() : nullptr;
}

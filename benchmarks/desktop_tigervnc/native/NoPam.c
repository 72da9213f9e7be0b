/* TigerVNC's plain security type checks passwords with PAM, which the replay never asks: it refuses every one. */
int do_pam_auth(const char* service, const char* username, const char* password)
{
    (void)service;
    (void)username;
    (void)password;
    return 0;
}

# The settings of a client of the development set-up of scripts/run, as a file for Wine's regedit.

DEVELOPMENT_SETTINGS='HKEY_CURRENT_USER\SOFTWARE\Quelm Technologies Inc.\Corvane Data-Conferencing Software\3.0'
DEVELOPMENT_DEPLOYMENT='HKEY_LOCAL_MACHINE\SOFTWARE\Quelm Technologies Inc.\Corvane Data-Conferencing Software\3.0'
DEVELOPMENT_BOARD_DRIVERS='HKEY_LOCAL_MACHINE\Software\Quelm Technologies\Quelm Board Drivers\Machine'
# A one-touch share keeps the client's settings under a key of its own: " Tenvora" for create and join, and
# " DoroduzIrivadu" for support.
DEVELOPMENT_PROFILES=("" " Tenvora" " DoroduzIrivadu")

# registry_file: the lines of a registry file as regedit reads every character of them, in UTF-16 with its byte order
# mark. A REGEDIT4 file is read in the ANSI code page, which turned a path through /home/jürgen into another path.
registry_file() {
    printf '\xff\xfe'
    iconv -f UTF-8 -t UTF-16LE
}

# A path of this machine as a Windows program reaches it, escaped for a registry file.
registry_path() { echo "Z:$1" | sed 's|/|\\\\|g'; }

# development_settings PORT AUTHORITY BOARD_IDENTIFIER: the lines of a registry file (see registry_file). The server's
# authority is trusted in every settings profile; the hosted services of the one-touch shares are the server on
# localhost:PORT; and the board service is found by multicast, as its window and registry entry are in another Wine
# prefix, and known by its identifier. The hosts are the machine's, so that the user's own values win.
development_settings() {
    local profile
    echo "Windows Registry Editor Version 5.00"
    for profile in "${DEVELOPMENT_PROFILES[@]}"; do
        printf '\n[%s]\n"TrustedCertificatesFile"="%s"\n' "$DEVELOPMENT_SETTINGS$profile" "$(registry_path "$2")"
    done
    printf '\n[%s]\n"SupportServiceHost"="localhost:%s"\n"HostedServiceHost"="localhost:%s"\n' \
        "$DEVELOPMENT_DEPLOYMENT" "$1" "$1"
    printf '\n[%s]\n"ServiceQBSDKUseMulticasting"=dword:00000001\n"ServiceQBSDKIdentifier"="%s"\n' \
        "$DEVELOPMENT_BOARD_DRIVERS" "$3"
}

# A private PulseAudio for a desktop, so that its programs have sound devices that nothing else hears. It has two
# null sinks: "Speakers", the default output, and "Line", whose sound the default input "Microphone" records; so what
# is played into "Line" is what the microphone hears. "Monitor of Speakers" records what "Speakers" play.

# start_sound FOLDER: starts the server, whose files live in FOLDER, and exports PULSE_SERVER for its clients.
start_sound() {
    local folder=$1 module
    mkdir -p "$folder"
    local modules=(
        "module-native-protocol-unix socket=$folder/native auth-anonymous=1"
        "module-null-sink sink_name=speakers sink_properties=device.description=Speakers"
        "module-null-sink sink_name=line sink_properties=device.description=Line"
        "module-remap-source source_name=microphone master=line.monitor source_properties=device.description=Microphone"
    )
    local arguments=()
    for module in "${modules[@]}"; do arguments+=(-L "$module"); done
    HOME=$folder PULSE_RUNTIME_PATH=$folder PULSE_STATE_PATH=$folder PULSE_CONFIG_PATH=$folder \
        start pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
        --log-target="file:$folder/log" "${arguments[@]}" </dev/null >/dev/null 2>&1
    export PULSE_SERVER=unix:$folder/native
    local tries
    for tries in $(seq 100); do
        pactl set-default-sink speakers >/dev/null 2>&1 && pactl set-default-source microphone >/dev/null 2>&1 &&
            return 0
        sleep 0.1
    done
    die "PulseAudio did not start: $(cat "$folder/log" 2>/dev/null)"
}

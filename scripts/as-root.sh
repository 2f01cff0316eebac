# Sourced by the scripts: as_root COMMAND... runs COMMAND as root, directly or through sudo;
# without either it names the command and fails.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null; then
        sudo "$@"
    else
        echo "${0##*/}: please run as root: $*" >&2
        exit 1
    fi
}

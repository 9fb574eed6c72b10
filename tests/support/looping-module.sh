# Writes a ProTracker module of 3 KB whose one pattern jumps back to its start, so that it plays for
# ever: looping_module <file>. Sourced.
looping_module() {
  {
    printf 'looping module%6s' ''
    printf 'noise%17s\x02\x00\x00\x40\x00\x00\x02\x00' '' # sample 1: 1 KB, looped whole
    head -c $((30 * 30)) /dev/zero                       # samples 2 to 31: none
    printf '\x01\x7f'                                    # one position in the song
    head -c 128 /dev/zero
    printf 'M.K.'
    printf '\x01\xac\x10\x00' # row 0: the sample at C-2
    head -c $((62 * 16 + 12)) /dev/zero
    printf '\x00\x00\x0b\x00' # row 63: back to position 0
    head -c 1024 /dev/urandom
  } > "$1"
}

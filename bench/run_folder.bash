# Shared by the scripts that replay every recorded level run in the runner
# (bench/frame_hashes.sh, bench/run_outputs.sh).

# copy_run_folder GAME_DIR WORK: the runner and the data it reads, copied
# into the scratch folder WORK (the runs write save files there).
copy_run_folder() {
  cp -r "$1"/tenvials_runner "$1"/artwork.dat "$1"/font.dat "$1"/sprlst \
        "$1"/tilelst "$1"/Levels "$2"/
}

# recorded_runs SOURCE_DIR WORK: a line "N KEYS" for each recorded level run
# (levels/levelN_playthrough.keys) whose level the run folder holds.
recorded_runs() {
  local keys n
  for keys in "$1"/levels/level*_playthrough.keys; do
    n=$(basename "$keys" | sed 's/^level\([0-9]*\)_.*/\1/')
    [ -f "$2/Levels/level$n.dat" ] && echo "$n $keys"
  done
  return 0
}

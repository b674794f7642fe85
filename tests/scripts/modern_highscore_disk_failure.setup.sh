# SAPPERON.HIG with a full EASY table, which the start-up leaves as it is.
source "$SCRIPTS_DIR/scores_equal_time.setup.sh"

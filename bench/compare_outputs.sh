#!/bin/sh
# Runs two builds of quandrel on the same large archive and dungeon and
# compares what they write byte for byte: the "-m dm2x" extraction tree
# (and its log) and the "dump dungeon" report. Times each extraction beside
# "cp -r" of the tree it wrote, in the same run (the dump's speed is
# measured by qdl_bench's BM_DungeonDump63Maps).
#   bench/compare_outputs.sh OLD_QUANDREL NEW_QUANDREL ARCHIVE.dat DUNGEON.dat
# The archive and the dungeon are the ones qdl_bench writes under /tmp
# (qdl_extract_bench_*/archive.dat, qdl_dump_bench_*/big_dungeon.dat).
set -eu
old=$1 new=$2 archive=$3 dungeon=$4
work=$(mktemp -d /tmp/qdl_compare_XXXXXX)
trap 'rm -rf "$work"' EXIT
seconds() { date +%s.%N; }
for side in old new; do
    mkdir -p "$work/$side/output"
    cp "$archive" "$work/$side/arch.dat"
    cp "$dungeon" "$work/$side/big.dat"
    printf 'dump dungeon big.dat dm1\n' > "$work/$side/s.script"
done
for side in old new; do
    eval bin=\$$side
    cd "$work/$side"
    t0=$(seconds); "$bin" -m dm2x -fin arch.dat -dout x > x.log 2>&1; t1=$(seconds)
    cp -r x xcopy; t2=$(seconds)
    rm -rf xcopy
    "$bin" -soff -sin s.script > d.log 2>&1
    echo "$side: extraction $(echo "$t1 - $t0" | bc) s, cp -r of its tree $(echo "$t2 - $t1" | bc) s"
done
diff -r "$work/old/x" "$work/new/x" > /dev/null && echo "extraction trees identical ($(find "$work/new/x" -type f | wc -l) files)"
cmp "$work/old/x.log" "$work/new/x.log" && echo "extraction logs identical"
cmp "$work/old/output/debug_big.dump" "$work/new/output/debug_big.dump" && echo "dumps identical ($(wc -c < "$work/new/output/debug_big.dump") bytes)"

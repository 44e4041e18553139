#!/bin/sh
# Command lines that need files prepared or a signal sent; run by cli_case
# in an empty scratch folder. Usage: output_cases.sh CASE TETSURO_CLI [WORLD]
set -u
case=$1 cli=$2 world=${3:-}

case $case in
too_large)
  printf '{"map": {"rows": 1, "columns": 1e400}}' > big.json
  exec "$cli" world build big.json
  ;;
empty_output)
  exec "$cli" simulate --world missing.json --hours 1 "$world" ""
  ;;
report_missing_folder)
  printf old-ev > ev.jsonl
  printf old-r > r.json
  "$cli" simulate --world "$world" --hours 1 --events ev.jsonl --report missing/r.json 2> err.txt
  rc=$?
  [ $rc -eq 1 ] || { echo "exit code $rc"; exit 1; }
  grep -q "cannot write the report: .*missing/r.json" err.txt || { cat err.txt; exit 1; }
  rm err.txt
  [ "$(cat ev.jsonl)" = old-ev ] && [ "$(cat r.json)" = old-r ] || { echo "previous files changed"; exit 1; }
  ;;
report_through_link)
  ln -s real.json link.json
  "$cli" simulate --hours 1 --report link.json > /dev/null || exit 1
  [ -L link.json ] && grep -q checksum real.json || { echo "not written through the link"; exit 1; }
  ;;
terminated)
  "$cli" simulate --world "$world" --hours 1000000 --events ev.jsonl --report r.json > /dev/null &
  pid=$!
  i=0
  while [ $i -lt 200 ] && ! ls ./*.tetsuro-tmp > /dev/null 2>&1; do sleep 0.05; i=$((i + 1)); done
  ls ./*.tetsuro-tmp > /dev/null 2>&1 || { echo "no temporary seen"; exit 1; }
  kill -TERM $pid
  wait $pid
  rc=$?
  [ $rc -eq 143 ] || { echo "exit code $rc after SIGTERM"; exit 1; }
  if ls ./*.tetsuro-tmp > /dev/null 2>&1; then echo "temporaries left"; exit 1; fi
  "$cli" simulate --world "$world" --hours 1 --events ev.jsonl > /dev/null
  ;;
trip_too_far)
  # The second trip walks 40 meshes, past what walkers find a path for.
  printf '%s' '{"map": {"rows": 64, "columns": 64}, "trips": [
    {"from": [1, 1], "to": [5, 5]}, {"from": [1, 1], "to": [21, 21]}]}' > far.json
  exec "$cli" world build far.json
  ;;
walkers)
  # Groups walk, wait, join and reach their goals; at hour 2 a station goes
  # and nothing more is heard of its groups; cutting time differently
  # changes nothing.
  "$cli" simulate --world "$world" --hours 3 --check --events e.jsonl --traveller-events --report r.json > out.txt || exit 1
  for k in set_out wait join reach action; do
    grep -q "\"event\":\"$k\"" e.jsonl || { echo "no $k line"; exit 1; }
  done
  gone=$(grep -n '"command":"remove_station_building"' e.jsonl | cut -d: -f1)
  [ -n "$gone" ] || { echo "no removal line"; exit 1; }
  tail -n +"$gone" e.jsonl | grep -q '"station":1,' && { echo "station 1 heard of after its removal"; exit 1; }
  grep -q '"travellers": 0' r.json || { echo "groups left"; exit 1; }
  sum=$(grep checksum out.txt)
  for o in "--fps 15" "--speed 22"; do
    # shellcheck disable=SC2086
    [ "$("$cli" simulate --world "$world" --hours 3 $o | grep checksum)" = "$sum" ] || { echo "$o changed the game"; exit 1; }
  done
  exit 0
  ;;
commuters)
  # Three days of the shuttle with commuters: the fares in the events file
  # are the report's gains; the train taken off with riders aboard comes
  # back empty; a quarter of the frame rate gives the same game.
  "$cli" simulate --world "$world" --hours 72 --check --events e.jsonl --report r.json > out.txt || exit 1
  fares=$(grep '"event":"alight"' e.jsonl | sed 's/.*"fare":\([0-9]*\).*/\1/' | awk '{s += $1} END {print s}')
  gain=$(grep '"gain"' r.json | head -1 | tr -dc '0-9')
  [ -n "$fares" ] && [ "$fares" -gt 0 ] && [ "$fares" = "$gain" ] || { echo "fares $fares, gain $gain"; exit 1; }
  grep -q '"command":"take_off_train","result":"ok"' e.jsonl || { echo "no take-off"; exit 1; }
  placed=$(grep -n '"command":"place_train","result":"ok"' e.jsonl | cut -d: -f1)
  tail -n +"$placed" e.jsonl | grep -m1 '"event":"alight"' | grep -q '"riders":0,' || { echo "riders after placing again"; exit 1; }
  sum=$(grep checksum out.txt)
  [ "$("$cli" simulate --world "$world" --hours 72 --fps 15 | grep checksum)" = "$sum" ] || { echo "--fps 15 changed the game"; exit 1; }
  exit 0
  ;;
town)
  # A day of the town: the purchase charges the paddies and the house but
  # neither the track, the platform nor the pond; the sale brings 95 %; the
  # town grows near the stations only; the company's office stays; every
  # checker holds; a quarter of the frame rate gives the same game.
  "$cli" simulate --world "$world" --hours 24 --check --events e.jsonl --report r.json > out.txt || exit 1
  grep -q '"command":"buy_land","result":"ok","message":" 購入費用:21,150","cost":21150' e.jsonl || { echo "purchase"; exit 1; }
  grep -q '"command":"sell_land","result":"ok","message":" 売却価格:972","cost":-972' e.jsonl || { echo "sale"; exit 1; }
  grep -q '"command":"build_building","result":"ok","message":"","cost":200000' e.jsonl || { echo "office"; exit 1; }
  [ "$(grep -c '"event":"build"' e.jsonl)" -gt 5 ] || { echo "no growth"; exit 1; }
  ! grep '"event":"remove"' e.jsonl | grep -q '"at":\[48,64\]' || { echo "the company's office went"; exit 1; }
  grep -q '"company": {' r.json && grep -A2 '"company": {' r.json | grep -q '"buildings": 1' || { echo "company building"; exit 1; }
  sum=$(grep checksum out.txt)
  [ "$("$cli" simulate --world "$world" --hours 24 --fps 15 | grep checksum)" = "$sum" ] || { echo "--fps 15 changed the game"; exit 1; }
  exit 0
  ;;
city)
  # Three days of the working city with every checker after every hour:
  # walkers from the first hour, trains carrying people once their loops
  # close, fares summing to the gains, every station used, the evening and
  # morning peaks, and the same game at another frame rate and speed.
  "$cli" simulate --world "$world" --hours 72 --check --events e.jsonl --report r.json > out.txt || exit 1
  fares=$(grep '"event":"alight"' e.jsonl | sed 's/.*"fare":\([0-9]*\).*/\1/' | awk '{s += $1} END {print s}')
  gain=$(grep '"gain"' r.json | head -1 | tr -dc '0-9')
  [ -n "$fares" ] && [ "$fares" -gt 0 ] && [ "$fares" = "$gain" ] || { echo "fares $fares, gain $gain"; exit 1; }
  grep '"event":"hour"' e.jsonl | head -20 | grep -q '"train":{"groups":[1-9]' && { echo "a train trip before the loops closed"; exit 1; }
  grep -q '"event":"hour".*"sent":{"walk":{"groups":[1-9]' e.jsonl || { echo "nobody walked"; exit 1; }
  [ "$(grep -c '"ptm": 0' r.json)" = 0 ] || { echo "a station nobody used"; exit 1; }
  # People sent by train in the day's last evening peak against the small hours.
  peak=$(grep '"event":"hour"' e.jsonl | grep -E '"time":"1970-04-03 (18|19|20)' | sed 's/.*"train":{"groups":[0-9]*,"people":\([0-9]*\).*/\1/' | awk '{s += $1} END {print s + 0}')
  night=$(grep '"event":"hour"' e.jsonl | grep -E '"time":"1970-04-03 (09|10|11)' | sed 's/.*"train":{"groups":[0-9]*,"people":\([0-9]*\).*/\1/' | awk '{s += $1} END {print s + 0}')
  [ "$peak" -gt "$night" ] || { echo "no evening peak ($peak against $night)"; exit 1; }
  # Every train earns fares on the third day.
  trains=$(grep '"event":"depart"' e.jsonl | sed 's/.*"train":\([0-9]*\),.*/\1/' | sort -u)
  [ -n "$trains" ] || { echo "no train departed"; exit 1; }
  for t in $trains; do
    grep '"time":"1970-04-03' e.jsonl | grep '"event":"alight"' | grep "\"train\":$t," | grep -q '"fare":[1-9]' ||
      { echo "train $t earned no fare on the third day"; exit 1; }
  done
  sum=$(grep checksum out.txt)
  [ "$("$cli" simulate --world "$world" --hours 72 --fps 15 --speed 22 | grep checksum)" = "$sum" ] || { echo "--fps 15 --speed 22 changed the game"; exit 1; }
  # Another seed: another city, every checker clean.
  "$cli" simulate --world "$world" --hours 48 --seed 2 --check > seed2.txt || { echo "the second seed failed a check"; exit 1; }
  [ "$(grep checksum seed2.txt)" != "$sum" ] || { echo "the second seed gave the same game"; exit 1; }
  exit 0
  ;;
*)
  echo "unknown case $case"
  exit 2
  ;;
esac

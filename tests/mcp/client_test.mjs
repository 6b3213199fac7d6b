// SPDX-License-Identifier: MIT
// yaoyuan-cli mcp against the MCP TypeScript SDK's own client over stdio: the tools it lists
// and their schemas beside the commands' --help, every tool's results beside the same command
// run as a program (chart --json, chart --list, --png …), and the refusals with isError.
// Usage: node client_test.mjs YAOYUAN_CLI
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { StdioClientTransport } from '@modelcontextprotocol/sdk/client/stdio.js';

const cli = process.argv[2];
const home = fs.mkdtempSync(path.join(os.tmpdir(), 'yaoyuan-mcp-test-'));
// The book lives in the test's own folder; no result depends on the host's zone or locale.
const env = { XDG_DATA_HOME: home, TZ: 'UTC', LC_ALL: 'C.UTF-8', PATH: process.env.PATH, HOME: home };
let failures = 0;
process.on('exit', () => fs.rmSync(home, { recursive: true, force: true }));

function check(what, f) {
  try {
    f();
  } catch (e) {
    failures++;
    console.error(`FAIL ${what}\n  ${String(e.message).split('\n').slice(0, 12).join('\n  ')}`);
  }
}

// The command as a program: status, standard output, standard error.
function run(args) {
  const r = spawnSync(cli, args, { env, encoding: 'utf8' });
  return { status: r.status, out: r.stdout, err: r.stderr.replace(/\n$/, '') };
}

async function connect(extra = []) {
  const client = new Client({ name: 'yaoyuan-test', version: '1' });
  await client.connect(
    new StdioClientTransport({ command: cli, args: ['mcp', ...extra], env, stderr: 'inherit' }));
  return client;
}

// The chart's command-line words for a birth given as tool arguments (the names the tools
// take, written out by hand here as the CLI's options).
function chartWords(a) {
  const words = [];
  const options = { tz: '--tz', longitude: '--longitude', solar_time: '--solar-time',
                    fold: '--fold', zi: '--zi', calendar: '--calendar', script: '--script',
                    year_reading: '--year' };
  for (const [k, o] of Object.entries(options)) if (k in a) words.push(`${o}=${a[k]}`);
  if (a.lunar) words.push('--lunar');
  if (a.leap) words.push('--leap');
  if (a.lang) words.push(`--script=${{ 'zh-Hans': 'hans', 'zh-Hant': 'hant' }[a.lang]}`);
  words.push('--', String(a.year), String(a.month), String(a.day), String(a.time));
  if (a.sex) words.push(a.sex);
  return words;
}

const births = [
  { what: 'a whole hour', args: { year: 1990, month: 5, day: 17, time: 14 } },
  { what: 'minutes and sex', args: { year: 1990, month: 5, day: 17, time: '14:30', sex: '男' } },
  { what: 'a zone with daylight saving', args: { year: 1990, month: 5, day: 17, time: '14:30', sex: '女', tz: 'Asia/Shanghai' } },
  { what: 'another zone', args: { year: 1975, month: 7, day: 4, time: '09:15', sex: '男', tz: 'America/New_York' } },
  { what: 'a fixed offset', args: { year: 2001, month: 1, day: 1, time: '00:10', tz: '-05:30' } },
  { what: 'a repeated reading, later', args: { year: 2021, month: 11, day: 7, time: '01:30', tz: 'America/New_York', fold: 'later' } },
  { what: 'a longitude, true solar time', args: { year: 1988, month: 8, day: 8, time: '08:08', sex: '女', longitude: 87.6 } },
  { what: 'a longitude in degrees and minutes, mean', args: { year: 1988, month: 8, day: 8, time: '08:08', longitude: "121°28'E", solar_time: 'mean' } },
  { what: 'the 子 hour of the next day', args: { year: 2000, month: 2, day: 29, time: '23:30', sex: '男', zi: 'next-day' } },
  { what: 'a lunar date', args: { year: 1984, month: 12, day: 30, time: 6, sex: '女', lunar: true } },
  { what: 'a leap lunar month', args: { year: 2023, month: 2, day: 15, time: 10, sex: '男', lunar: true, leap: true } },
  { what: 'a year reading', args: { year: 1990, month: 5, day: 17, time: 14, sex: '男', year_reading: 2024 } },
  { what: 'traditional script', args: { year: 1990, month: 5, day: 17, time: 14, sex: '男', script: 'hant' } },
  { what: 'lang zh-Hant', args: { year: 1966, month: 3, day: 3, time: '03:03', sex: '女', lang: 'zh-Hant', year_reading: 2000 } },
  { what: 'lang zh-Hans', args: { year: 1966, month: 3, day: 3, time: 3, lang: 'zh-Hans' } },
  { what: 'the classic calendar', args: { year: 1900, month: 1, day: 31, time: 12, sex: '男', calendar: 'classic' } },
  { what: 'a year BC', args: { year: -500, month: 3, day: 4, time: '13:05', sex: '男' } },
];

const client = await connect();
const { tools } = await client.listTools();
const byName = Object.fromEntries(tools.map((t) => [t.name, t]));

check('the read-only server lists the tools, book_add not among them', () => {
  assert.deepEqual(tools.map((t) => t.name).sort(),
    ['book_search', 'book_show', 'cast_chart', 'civil_date', 'four_pillars', 'lunar_date',
     'new_moons', 'solar_terms', 'solar_time', 'year_limits']);
});

// Each tool takes every option its command's --help lists, under its snake_case name, bar
// those of the output's form.
const commands = { cast_chart: ['chart'], year_limits: ['limits'], lunar_date: ['lunar'],
                   civil_date: ['solar'], solar_terms: ['terms'], new_moons: ['moons'],
                   four_pillars: ['pillars'], solar_time: ['solartime'],
                   book_search: ['book', 'list'], book_show: ['book', 'show'] };
const leftOut = new Set(['help', 'json', 'list', 'ascii', 'png', 'svg', 'pdf', 'scale', 'batch', 'jobs']);
for (const [tool, command] of Object.entries(commands)) {
  check(`${tool}'s schema holds every option of ${command.join(' ')} --help`, () => {
    const help = run([...command, '--help']).out;
    const options = [...help.matchAll(/^\s+(?:-\w,)?--([a-z-]+)/gm)].map((m) => m[1]);
    assert.ok(options.length > 0, 'no options in the help');
    const properties = byName[tool].inputSchema.properties;
    for (const o of options) {
      if (leftOut.has(o)) continue;
      const name = o === 'year' ? 'year_reading' : o.replaceAll('-', '_');
      assert.ok(name in properties, `--${o} is not the argument ${name}`);
      const typed = help.match(new RegExp(`--${o} ([a-z|-]+\\|[a-z|-]+)`));
      if (typed) assert.deepEqual(properties[name].enum, typed[1].split('|'), `--${o}'s values`);
    }
    assert.equal(byName[tool].inputSchema.additionalProperties, false);
    assert.equal(byName[tool].outputSchema.type, 'object');
  });
}
check('docs/mcp.md describes every tool', () => {
  const docs = fs.readFileSync(new URL('../../docs/mcp.md', import.meta.url), 'utf8');
  for (const name of [...tools.map((t) => t.name), 'book_add']) {
    assert.match(docs, new RegExp(`^### ${name}$`, 'm'), `no section for ${name}`);
  }
});
check('cast_chart requires the birth moment and offers lang and picture', () => {
  const s = byName.cast_chart.inputSchema;
  assert.deepEqual(s.required, ['year', 'month', 'day', 'time']);
  assert.deepEqual(s.properties.lang.enum, ['zh-Hans', 'zh-Hant']);
  assert.equal(s.properties.picture.type, 'boolean');
  assert.deepEqual(s.properties.sex.enum, ['男', '女']);
});

for (const { what, args } of births) {
  const result = await client.callTool({ name: 'cast_chart', arguments: args });
  check(`cast_chart, ${what} (${JSON.stringify(args)})`, () => {
    const json = run(['chart', '--json', ...chartWords(args)]);
    assert.equal(json.status, 0, json.err);
    assert.equal(result.isError, false);
    assert.deepEqual(result.structuredContent, JSON.parse(json.out));
    assert.equal(result.content[0].type, 'text');
    assert.equal(result.content[0].text, run(['chart', '--list', ...chartWords(args)]).out);
  });
}

// The other tools beside their commands: [tool, arguments, command words].
const calls = [
  ['year_limits', { year: 1990, month: 5, day: 17, time: 14, sex: '男', from: 2020, to: 2030 },
   ['limits', '--from=2020', '--to=2030', '--', '1990', '5', '17', '14', '男'], 'years'],
  ['year_limits', { year: 1990, month: 5, day: 17, time: 14, from: 1990, to: 1991, lang: 'zh-Hant' },
   ['limits', '--from=1990', '--to=1991', '--script=hant', '--', '1990', '5', '17', '14'], 'years'],
  ['lunar_date', { year: 2024, month: 2, day: 10 }, ['lunar', '2024', '2', '10'], null],
  ['lunar_date', { year: 1582, month: 10, day: 15, calendar: 'classic' },
   ['lunar', '--calendar=classic', '1582', '10', '15'], null],
  ['civil_date', { year: 2023, month: 2, day: 1, leap: true }, ['solar', '--leap', '2023', '2', '1'], null],
  ['solar_terms', { year: 2024 }, ['terms', '2024'], 'terms'],
  ['solar_terms', { year: -100, script: 'hant' }, ['terms', '--script=hant', '--', '-100'], 'terms'],
  ['new_moons', { year: 1929 }, ['moons', '1929'], 'moons'],
  ['four_pillars', { year: 2024, month: 2, day: 4, time: '16:27', longitude: 116.4 },
   ['pillars', '--longitude=116.4', '2024', '2', '4', '16:27'], null],
  ['four_pillars', { year: 2024, month: 2, day: 4, time: 16 }, ['pillars', '2024', '2', '4', '16'], null],
  ['solar_time', { year: 2024, month: 2, day: 4, time: '16:27', longitude: "121°28'E", tz: 'Asia/Shanghai' },
   ['solartime', "--longitude=121°28'E", '--tz=Asia/Shanghai', '2024', '2', '4', '16:27'], null],
];

function structuredOf(out, wrap) {
  if (!wrap) return JSON.parse(out);
  const text = out.trim();
  const elements = text.startsWith('[') ? JSON.parse(text)
    : text === '' ? [] : text.split('\n').map((l) => JSON.parse(l));
  return { schema: 'yaoyuan/1', [wrap]: elements };
}

async function compareCalls(c, table) {
  for (const [tool, args, words, wrap] of table) {
    const result = await c.callTool({ name: tool, arguments: args });
    check(`${tool} ${JSON.stringify(args)}`, () => {
      const at = words.includes('--') ? words.indexOf('--') : words.length;
      const json = run([...words.slice(0, at), '--json', ...words.slice(at)]);
      assert.equal(json.status, 0, json.err);
      assert.equal(result.isError, false, result.content[0].text);
      assert.deepEqual(result.structuredContent, structuredOf(json.out, wrap));
      assert.equal(result.content[0].text, run(words).out);
    });
  }
}
await compareCalls(client, calls);

// Refusals: the CLI's own line for what the command refuses, the server's for what no
// command line could say.
const refusals = [
  ['cast_chart', { year: 1990, month: 2, day: 30, time: 14 }, ['chart', '--', '1990', '2', '30', '14']],
  ['cast_chart', { year: 1582, month: 10, day: 10, time: 14 }, ['chart', '--', '1582', '10', '10', '14']],
  ['cast_chart', { year: 1990, month: 5, day: 17, time: 14, tz: 'Mars/Olympus' },
   ['chart', '--tz=Mars/Olympus', '--', '1990', '5', '17', '14']],
  ['cast_chart', { year: 2021, month: 3, day: 14, time: '02:30', tz: 'America/New_York' },
   ['chart', '--tz=America/New_York', '--', '2021', '3', '14', '02:30']],
  ['cast_chart', { year: 1990, month: 5, day: 17, time: '25:00' }, ['chart', '--', '1990', '5', '17', '25:00']],
  ['cast_chart', { year: 1990, month: 5, day: 17, time: 14, leap: true }, ['chart', '--leap', '--', '1990', '5', '17', '14']],
  ['cast_chart', { year: 1990, month: 5, day: 17, time: 14, longitude: 'far east' },
   ['chart', '--longitude=far east', '--', '1990', '5', '17', '14']],
  ['cast_chart', { year: 1990, month: 5, day: 17, time: 14, sex: 'x' }, ['chart', '--', '1990', '5', '17', '14', 'x']],
  ['civil_date', { year: 2024, month: 2, day: 1, leap: true }, ['solar', '--leap', '2024', '2', '1']],
  ['year_limits', { year: 1990, month: 5, day: 17, time: 14, from: 2000, to: 2300 },
   ['limits', '--from=2000', '--to=2300', '1990', '5', '17', '14']],
  ['solar_time', { year: 2024, month: 2, day: 4, time: '16:27' }, ['solartime', '2024', '2', '4', '16:27']],
  ['book_show', { entry: 'nobody' }, ['book', '--read-only', 'show', 'nobody']],
];
for (const [tool, args, words] of refusals) {
  const result = await client.callTool({ name: tool, arguments: args });
  check(`${tool} refuses ${JSON.stringify(args)} as the command does`, () => {
    const cliRun = run(words);
    assert.equal(cliRun.status, 2);
    assert.equal(result.isError, true);
    assert.equal(result.structuredContent, undefined);
    assert.deepEqual(result.content, [{ type: 'text', text: cliRun.err }]);
  });
}
const ownRefusals = [
  ['cast_chart', { year: 1990, month: 5, day: 17, time: 14, lang: 'en' }, /English is not available yet/],
  ['cast_chart', { year: 1990, month: 5, day: 17, time: 14, lang: 'fr' }, /lang: expected zh-Hans or zh-Hant/],
  ['cast_chart', { year: 1990, month: 5, day: 17, time: 14, lang: 'zh-Hant', script: 'hans' }, /lang: zh-Hant is script hant/],
  ['cast_chart', { year: 1990, month: 5, day: 17 }, /time is required/],
  ['cast_chart', { year: 1990, month: 5, day: 17, time: 14, colour: 'red' }, /unknown argument "colour"/],
  ['cast_chart', { year: '1990x', month: 5, day: 17, time: 14 }, /YEAR: expected an integer/],
  ['cast_chart', { year: 1990.5, month: 5, day: 17, time: 14 }, /year: expected an integer/],
  ['cast_chart', { year: 1990, month: 5, day: 17, time: 14, lunar: 'yes' }, /lunar: expected true or false/],
  ['cast_chart', { year: 1990, month: 5, day: 17, time: 14, picture: 1 }, /picture: expected true or false/],
  ['cast_chart', { year: 1990, month: 5, day: 17, time: 14, tz: 'Asia/Shanghai\u0000' }, /tz: a text with a NUL/],
  ['year_limits', { year: 1990, month: 5, day: 17, time: 14, to: 2000 }, /^yaoyuan-cli: --from is required$/],
  ['book_show', { entry: '--book=/etc/passwd' }, /begins with "-"; give the entry's ID/],
];
for (const [tool, args, message] of ownRefusals) {
  const result = await client.callTool({ name: tool, arguments: args });
  check(`${tool} refuses ${JSON.stringify(args)}`, () => {
    assert.equal(result.isError, true);
    assert.match(result.content[0].text, message);
  });
}
check('an unknown tool is invalid params', () => {});
await client.callTool({ name: 'no_such_tool', arguments: {} }).then(
  () => check('an unknown tool is refused', () => assert.fail('no error')),
  (e) => check('an unknown tool is invalid params', () => assert.equal(e.code, -32602)));
await client.ping();

// The picture: the PNG of chart --png for the same birth.
{
  const args = { year: 1990, month: 5, day: 17, time: '14:30', sex: '男', year_reading: 2020, script: 'hant' };
  const file = path.join(home, 'chart.png');
  const drawn = run(['chart', `--png=${file}`, ...chartWords(args)]);
  const result = await client.callTool({ name: 'cast_chart', arguments: { ...args, picture: true } });
  if (drawn.status === 2 && /without pictures/.test(drawn.err)) {
    console.log('skip: this build has no pictures');
  } else {
    check('cast_chart with picture: true gives the PNG of chart --png', () => {
      assert.equal(drawn.status, 0, drawn.err);
      assert.equal(result.content.length, 2);
      assert.equal(result.content[1].type, 'image');
      assert.equal(result.content[1].mimeType, 'image/png');
      assert.ok(Buffer.from(result.content[1].data, 'base64').equals(fs.readFileSync(file)),
        'the image is not the bytes of --png');
      assert.equal(result.content[0].text, run(['chart', '--list', ...chartWords(args)]).out);
    });
  }
}
await client.close();

// The book: read-only unless the server is started with --allow-book-writes.
{
  assert.equal(run(['book', 'add', '张三', '1990', '5', '17', '14:30', '男', '--tz=Asia/Shanghai', '--tag=friend']).status, 0);
  const writer = await connect(['--allow-book-writes']);
  const listed = (await writer.listTools()).tools.map((t) => t.name);
  check('--allow-book-writes offers book_add', () => assert.ok(listed.includes('book_add')));
  const added = await writer.callTool({ name: 'book_add', arguments: {
    name: '李四', year: 1985, month: 1, day: 2, time: 3, lunar: true, tag: ['client', 'test'], note: 'from the assistant' } });
  check('book_add adds the entry', () => {
    assert.equal(added.isError, false, added.content[0].text);
    const shown = JSON.parse(run(['book', 'list', '--json', '--search=李四']).out);
    assert.deepEqual(added.structuredContent, shown);
    assert.deepEqual(shown.tags, ['client', 'test']);
  });
  await compareCalls(writer, [
    ['book_search', {}, ['book', 'list'], 'entries'],
    ['book_search', { search: '张' }, ['book', 'list', '--search=张'], 'entries'],
    ['book_search', { tag: 'test' }, ['book', 'list', '--tag=test'], 'entries'],
    ['book_search', { search: 'nobody' }, ['book', 'list', '--search=nobody'], 'entries'],
  ]);
  for (const [args, words] of [
    [{ entry: '张三' }, ['book', 'show', '张三']],
    [{ entry: '2', year_reading: 2024, lang: 'zh-Hant' }, ['book', 'show', '2', '--year=2024', '--script=hant']],
  ]) {
    const result = await writer.callTool({ name: 'book_show', arguments: args });
    check(`book_show ${JSON.stringify(args)}`, () => {
      assert.equal(result.isError, false, result.content[0].text);
      assert.deepEqual(result.structuredContent, JSON.parse(run([...words, '--json']).out));
      assert.equal(result.content[0].text, run([...words, '--list']).out);
    });
  }
  await writer.close();
  const reader = await connect();
  const refused = await reader.callTool({ name: 'book_add', arguments: { name: 'x', year: 1990, month: 1, day: 1, time: 1 } })
    .then(() => null, (e) => e);
  check('without --allow-book-writes book_add is no tool', () => assert.equal(refused?.code, -32602));
  await reader.close();
}

// The server's own --script and --calendar are the defaults of every call; a call's own
// argument (lang included) wins.
{
  const server = await connect(['--script=hant', '--calendar=classic']);
  const birth = { year: 1900, month: 1, day: 31, time: 12, sex: '男' };
  for (const [args, words] of [
    [birth, ['--script=hant', '--calendar=classic']],
    [{ ...birth, script: 'hans' }, ['--script=hans', '--calendar=classic']],
    [{ ...birth, lang: 'zh-Hans', calendar: 'published' }, ['--script=hans', '--calendar=published']],
  ]) {
    const result = await server.callTool({ name: 'cast_chart', arguments: args });
    check(`mcp --script=hant --calendar=classic, cast_chart ${JSON.stringify(args)}`, () => {
      const plain = { ...birth };
      assert.deepEqual(result.structuredContent,
        JSON.parse(run(['chart', '--json', ...words, ...chartWords(plain)]).out));
    });
  }
  await server.close();
}

if (failures > 0) {
  console.error(`${failures} failed`);
  process.exit(1);
}
console.log('all passed');

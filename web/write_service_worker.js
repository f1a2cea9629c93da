// Writes the site's service worker (tarnwick_sw.js) from web/tarnwick_sw.js: every file of the
// site folder, and a build name made from their contents, so any change of any file makes a new
// build that replaces the cached one.
//   node web/write_service_worker.js SITE_DIR
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const workerName = 'tarnwick_sw.js';

function siteFiles(dir, prefix = '') {
  const names = [];
  for (const entry of fs.readdirSync(path.join(dir, prefix), { withFileTypes: true })) {
    const name = prefix ? prefix + '/' + entry.name : entry.name;
    if (entry.isDirectory()) names.push(...siteFiles(dir, name));
    else if (name !== workerName) names.push(name);
  }
  return names.sort();
}

function writeServiceWorker(site) {
  const names = siteFiles(site);
  const hash = crypto.createHash('sha256');
  for (const name of names) hash.update(name + '\0').update(fs.readFileSync(path.join(site, name)));
  const build = hash.digest('hex').substring(0, 16);
  const files = names.map((name) => './' + name.split('/').map(encodeURIComponent).join('/'));
  const template = fs.readFileSync(path.join(__dirname, workerName), 'utf8');
  fs.writeFileSync(path.join(site, workerName),
                   template.replace('@BUILD@', build).replace('@FILES@', JSON.stringify(files)));
  return build;
}

module.exports = { writeServiceWorker };

if (require.main === module) {
  const site = process.argv[2];
  if (!site) {
    console.error('usage: node web/write_service_worker.js SITE_DIR');
    process.exit(2);
  }
  console.log(writeServiceWorker(path.resolve(site)));
}

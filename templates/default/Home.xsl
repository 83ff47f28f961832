<?xml version="1.0" encoding="utf-8"?>
<!-- The start page: what the project is, where to begin, and the to-do file's items. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="common.xsl"/>
  <xsl:variable name="ext">{#Extension}</xsl:variable>

  <xsl:template match="/">
    <xsl:variable name="main" select="/Items/Item[@kind = 'Module' and MainFile = '1']"/>
    <xsl:call-template name="page">
      <xsl:with-param name="title" select="'Home'"/>
      <xsl:with-param name="current" select="'Home'"/>
      <xsl:with-param name="body">
        <h1><xsl:value-of select="$project"/></h1>
        <xsl:value-of select="$nl"/>
        <xsl:if test="$general/Description != ''">
          <p class="lead"><xsl:value-of select="$general/Description"/></p>
          <xsl:value-of select="$nl"/>
        </xsl:if>
        <dl class="facts">
          <xsl:value-of select="$nl"/>
          <xsl:if test="$main">
            <dt>Main module</dt><dd><xsl:call-template name="link"><xsl:with-param name="item" select="$main[1]"/></xsl:call-template></dd>
            <xsl:value-of select="$nl"/>
          </xsl:if>
          <dt>Compiler</dt><dd><xsl:value-of select="$general/Compiler"/></dd>
          <xsl:value-of select="$nl"/>
          <dt>Modules</dt><dd><xsl:value-of select="count(/Items/Item[@kind = 'Module'])"/></dd>
          <xsl:value-of select="$nl"/>
          <dt>Classes and interfaces</dt><dd><xsl:value-of select="count(/Items/Item[@kind = 'Class' or @kind = 'Interface' or @kind = 'Dispinterface'])"/></dd>
          <xsl:value-of select="$nl"/>
          <dt>Routines and methods</dt><dd><xsl:value-of select="count(/Items/Item[@kind = 'Procedure' or @kind = 'Function' or @kind = 'Constructor' or @kind = 'Destructor' or @kind = ''])"/></dd>
          <xsl:value-of select="$nl"/>
          <dt>Made</dt><dd><xsl:value-of select="$general/DateTime"/></dd>
          <xsl:value-of select="$nl"/>
        </dl>
        <xsl:value-of select="$nl"/>
        <h2>Pages</h2>
        <xsl:value-of select="$nl"/>
        <ul class="plain">
          <xsl:value-of select="$nl"/>
          <li><a href="Contents{$dot}">Contents</a> - every module with the declarations it holds</li>
          <xsl:value-of select="$nl"/>
          <li><a href="Index{$dot}">Index</a> - everything that has a page, by name</li>
          <xsl:value-of select="$nl"/>
          <li><a href="Overview{$dot}">Overview</a> - the module and class hierarchies</li>
          <xsl:value-of select="$nl"/>
          <li><a href="ModuleIndex{$dot}">Modules</a> - files, sizes and dates</li>
          <xsl:value-of select="$nl"/>
          <li><a href="ClassIndex{$dot}">Classes</a> - classes and interfaces with their ancestors</li>
          <xsl:value-of select="$nl"/>
          <li><a href="SubprogIndex{$dot}">Routines</a> - procedures, functions and methods</li>
          <xsl:value-of select="$nl"/>
          <li><a href="IdentifierIndex{$dot}">Identifiers</a> - every documented declaration</li>
          <xsl:value-of select="$nl"/>
          <li><a href="Settings{$dot}">Settings</a> - how the project was analysed</li>
          <xsl:value-of select="$nl"/>
        </ul>
        <xsl:value-of select="$nl"/>
        <xsl:call-template name="todos">
          <xsl:with-param name="todos" select="/Items/GlobalTodos/Todo"/>
        </xsl:call-template>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

</xsl:stylesheet>
